/*
 * Owns the story database, the Lua side that runs its scripts, and the conversations in progress,
 * and ties them to dialogue UIs. The Lua side is built on first use and gets each new database
 * applied to it. Starting or resuming looks up the entry points, makes a runner, attaches it to
 * the UI and lets it run to its first wait; the frame update then moves the runners on and drops
 * the ended ones. Runners point into the database, so they are stopped before it is replaced.
 */
#include "engine/dialogue/DialogueManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunningInstance.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/Localization.h"
#include "engine/dialogue/LuaState.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/StoryLoader.h"
#include "engine/dialogue/TypewriterText.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {

using Running = RunningInstance<DialogueManager>;

// The Lua side, made on first use so that the manager can be configured before it is part
// of a running scene. Members are destroyed in reverse: the runner and the table before
// the state they live in.
struct DialogueManager::Runtime {
    // Both the variable table and the script runner are built on the Lua state, so it has to be
    // declared first.
    Runtime(Log& log, const StoryDatabase& database) : lua(log), variables(lua), scripts(lua) {
        localization.emplace(database, log);
    }
    LuaState lua;
    VariableTable variables;
    ScriptRunner scripts;
    // Remade for every database; holds a reference to it.
    std::optional<Localization> localization;
};

DialogueManager::DialogueManager() = default;

// Defined here, where Runtime is complete; still the compiler's copy.
DialogueManager::DialogueManager(const DialogueManager&) = default;

DialogueManager::~DialogueManager() = default;

bool DialogueManager::hasInstance() {
    return findInstance() != nullptr;
}

DialogueManager& DialogueManager::instance() {
    return Running::get("no dialogue runtime is running (no DialogueManager in the scene)");
}

DialogueManager* DialogueManager::findInstance() {
    return Running::find();
}

// Many accessors come through here, so the first call to one of them builds the Lua side, even
// before onCreate().
DialogueManager::Runtime& DialogueManager::runtime() {
    if (!runtime_.get()) {
        runtime_.get() = std::make_unique<Runtime>(log(), database_);
        runtime_.get()->scripts.setAlertHandler([this](std::string_view text) { showAlert(text); });
        // The pointer is already set, as applyDatabase() needs; it reads the pointer directly and
        // does not come back through this function.
        applyDatabase();
    }
    return *runtime_.get();
}

void DialogueManager::onCreate() {
    Running::claim(*this, "A dialogue runtime");
    runtime();
    // A database set by code before creation wins over the configured file.
    if (!storyFile.empty() && !hasDatabase_) {
        if (!loadStoryFile(storyFile)) {
            log().error(fmt::format("Story file '{}' was not loaded; the dialogue runtime runs "
                                    "with an empty database",
                                    storyFile.string()),
                        describe());
        }
    }
}

void DialogueManager::onUpdate() {
    const double delta = engine().time().deltaTime;
    // Copies: a step may start or stop conversations.
    std::vector<std::shared_ptr<ConversationRunner>> running = conversations_.get();
    // A runner started during this loop is not in the copy and gets its first update next frame;
    // one stopped by an earlier step is skipped by the check.
    for (const auto& runner : running) {
        if (runner->active()) {
            runner->update(delta);
        }
    }
    prune();
}

void DialogueManager::onDestroy() {
    // Stops first, while this manager still holds its claim, so that code called by the closing
    // UIs can find it.
    stopAllConversations();
    Running::release(*this);
}

// The database ---------------------------------------------------------------------------

bool DialogueManager::loadStoryFile(const std::filesystem::path& path) {
    StoryLoadResult result = engine::loadStoryFile(path, log());
    // Returns before anything is changed, so a failed load keeps the present database and its
    // running conversations.
    if (!result.ok()) {
        return false;
    }
    setDatabase(std::move(*result.database));
    return true;
}

void DialogueManager::setDatabase(StoryDatabase database) {
    // Runners hold raw pointers to conversations and entries of the old database, which the
    // assignment below would leave dangling.
    stopAllConversations();
    // Assigned in place: the localization keeps a reference to this object.
    database_ = std::move(database);
    hasDatabase_ = true;
    if (runtime_.get()) {
        applyDatabase();
    } else {
        // Making the runtime applies the database that was just assigned, so a second call would
        // only repeat the work.
        runtime();
    }
}

// The runtime must exist. Replacing a database also puts the story variables back to the initial
// values of the new one.
void DialogueManager::applyDatabase() {
    Runtime& rt = *runtime_.get();
    // A copy, because remaking the localization destroys the string it would refer to.
    const std::string language = rt.localization->language();
    rt.localization.emplace(database_, log());
    const auto& listed = database_.languages;
    // The player's language survives the change only if the new story lists it; otherwise the
    // fresh localization keeps the language it starts with.
    if (std::find(listed.begin(), listed.end(), language) != listed.end()) {
        rt.localization->setLanguage(language);
    }
    // Definitions go in before the reset, so that the reset works from the new story's variables.
    rt.variables.setDefinitions(database_.variables);
    rt.variables.resetToInitialValues();
}

const StoryDatabase& DialogueManager::database() const {
    return database_;
}

void DialogueManager::resetDatabase() {
    // Touches the variables only: the story stays loaded and running conversations go on.
    runtime().variables.resetToInitialValues();
}

VariableTable& DialogueManager::variables() {
    return runtime().variables;
}

ScriptRunner& DialogueManager::scripts() {
    return runtime().scripts;
}

LuaState& DialogueManager::lua() {
    return runtime().lua;
}

// Language -------------------------------------------------------------------------------

Localization& DialogueManager::localization() {
    return *runtime().localization;
}

const std::string& DialogueManager::language() {
    return runtime().localization->language();
}

void DialogueManager::setLanguage(std::string_view code) {
    Localization& localization = *runtime().localization;
    // Setting the language already in use sends no signal.
    if (localization.language() == code) {
        return;
    }
    localization.setLanguage(code);
    // Taken from the localization after the change, and copied so that a listener which changes
    // the language again does not alter the text being sent.
    const std::string now = localization.language();
    languageChanged_.get().emit(now);
}

// Dialogue UI ----------------------------------------------------------------------------

void DialogueManager::setDialogueUI(DialogueUI& ui) {
    serve(ui);
    dialogueUI_.get() = Ref<DialogueUI>(ui);
}

// Looks on the object itself before its children; when neither has a UI, the earlier choice is
// kept.
void DialogueManager::setDialogueUI(SceneObject& object) {
    DialogueUI* ui = object.getComponent<DialogueUI>();
    if (ui == nullptr) {
        ui = object.getComponentInChildren<DialogueUI>(true);
    }
    if (ui == nullptr) {
        log().error(
            fmt::format("'{}' has no dialogue UI; the current dialogue UI stays", object.path()),
            describe());
        return;
    }
    setDialogueUI(*ui);
}

DialogueUI* DialogueManager::dialogueUI() {
    // Holds only while the chosen UI exists; once it is destroyed, the search below takes over.
    if (DialogueUI* ui = dialogueUI_->get()) {
        return ui;
    }
    // The result is not stored as the chosen UI, so the search is repeated on each call until one
    // is set.
    DialogueUI* found = engine().findFirst<DialogueUI>();
    if (found != nullptr) {
        serve(*found);
    }
    return found;
}

void DialogueManager::serve(DialogueUI& ui) {
    ui.runtime_ = Ref<DialogueManager>(*this);
}

// Conversations --------------------------------------------------------------------------

bool DialogueManager::startConversation(std::string_view title) {
    DialogueUI* ui = dialogueUI();
    if (ui == nullptr) {
        log().warning(
            fmt::format("Conversation '{}' was not started: there is no dialogue UI", title),
            describe());
        return false;
    }
    return startConversation(title, *ui);
}

bool DialogueManager::startConversation(std::string_view title, DialogueUI& ui) {
    const Conversation* conversation = database().findConversation(title);
    if (conversation == nullptr) {
        log().warning(
            fmt::format("Conversation '{}' is not in the dialogue database; nothing started",
                        title),
            describe());
        return false;
    }
    // Shared between the manager's list and the UI, so a runner that ends inside its own call
    // stays alive until the list is pruned.
    auto runner = std::make_shared<ConversationRunner>(conversationContext(), ui, *conversation);
    // Has to come before the start: the runner may end within it, and clears the UI's link only if
    // that link already points to it.
    attach(runner, ui);
    runner->start();
    // Means that the conversation was started, not that it is still running; it may have ended
    // inside the call.
    return true;
}

bool DialogueManager::resumeConversation(std::string_view title, int entryId, DialogueUI& ui) {
    const Conversation* conversation = database().findConversation(title);
    const DialogueEntry* entry = conversation ? conversation->findEntry(entryId) : nullptr;
    // An unknown title and an unknown entry id both end here, before the UI's present conversation
    // is disturbed.
    if (entry == nullptr) {
        log().warning(
            fmt::format("Conversation '{}' has no entry {} to resume after", title, entryId),
            describe());
        return false;
    }
    auto runner = std::make_shared<ConversationRunner>(conversationContext(), ui, *conversation);
    attach(runner, ui);
    runner->resume(*conversation, *entry);
    return true;
}

// Settings and database go in as references, so a running conversation sees a changed display
// setting without being told.
ConversationContext DialogueManager::conversationContext() {
    return {database(),
            scripts(),
            displaySettings,
            log(),
            describe(),
            [this](const Conversation& conversation, const DialogueEntry& entry) {
                return subtitle(conversation, entry);
            }};
}

void DialogueManager::attach(std::shared_ptr<ConversationRunner> runner, DialogueUI& ui) {
    runtime();
    serve(ui);
    // The old conversation is stopped while the UI still links to it, so its ending clears that
    // link and closes the UI before the new runner is stored.
    if (ShownConversation* previous = ui.conversation()) {
        previous->stop();
    }
    *ui.conversation_ = runner;
    conversations_.get().push_back(std::move(runner));
}

void DialogueManager::stopConversation() {
    if (ConversationRunner* runner = activeConversation()) {
        runner->stop();
    }
}

void DialogueManager::stopAllConversations() {
    // A copy, because closing a UI can call back into the manager and change the list.
    std::vector<std::shared_ptr<ConversationRunner>> running = conversations_.get();
    // Newest first, the reverse of the order in which they were attached.
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        (*it)->stop();
    }
}

bool DialogueManager::isConversationActive() const {
    return activeConversation() != nullptr;
}

ConversationRunner* DialogueManager::activeConversation() const {
    // Searches from the newest: with A and then B started, this is B, and A again once B has
    // ended.
    for (auto it = conversations_.get().rbegin(); it != conversations_.get().rend(); ++it) {
        if ((*it)->active()) {
            return it->get();
        }
    }
    return nullptr;
}

// The pointers are borrowed; one stays good only until its runner has ended and been pruned, so
// they are not for keeping across frames.
std::vector<ConversationRunner*> DialogueManager::conversations() const {
    std::vector<ConversationRunner*> out;
    for (const auto& runner : conversations_.get()) {
        if (runner->active()) {
            out.push_back(runner.get());
        }
    }
    return out;
}

// Ended runners are dropped only here, at the end of the manager's update, where nothing of
// theirs is on the stack: a stop can come from inside a runner's own call into a UI.
void DialogueManager::prune() {
    std::erase_if(conversations_.get(), [](const auto& runner) { return !runner->active(); });
}

Subtitle DialogueManager::subtitle(const Conversation& conversation, const DialogueEntry& entry) {
    Subtitle line;
    line.conversation = conversation.title;
    line.entryId = entry.id;
    line.actorId = entry.actorId;
    // An actor id the story does not know leaves the name empty; the line is still made.
    if (const Actor* actor = database().findActor(entry.actorId)) {
        line.actorName = actor->name;
    }
    line.isPlayer = entry.isPlayer;
    line.text = localization().text(entry);
    // Counted on the translated text, since the typewriter stops at this number and each language
    // has its own length.
    line.characterCount = visibleLength(line.text);
    return line;
}

// Alerts ---------------------------------------------------------------------------------

void DialogueManager::showAlert(std::string_view text) {
    // Scripts raise alerts through here too, so this can run in the middle of a conversation step,
    // before that entry's line is shown.
    DialogueUI* ui = dialogueUI();
    if (ui == nullptr) {
        log().warning(fmt::format("Alert '{}' was not shown: there is no dialogue UI", text),
                      describe());
        return;
    }
    ui->showAlert(text, alertSeconds(text));
}

void DialogueManager::hideAlert() {
    if (DialogueUI* ui = dialogueUI()) {
        ui->hideAlert();
    }
}

// The longer of the minimum time and the reading time. With a minimum of 2 s and 10 characters per
// second, 35 visible characters stay 3.5 s and 10 stay 2 s.
double DialogueManager::alertSeconds(std::string_view text) const {
    double seconds = std::max(0.0, displaySettings.minAlertSeconds);
    // A speed of zero or less means no reading time, which also avoids the division; a negative
    // minimum has already been raised to 0.
    if (displaySettings.alertCharsPerSecond > 0) {
        seconds = std::max(seconds, visibleLength(text) / displaySettings.alertCharsPerSecond);
    }
    return seconds;
}

}  // namespace engine
