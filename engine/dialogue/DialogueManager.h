#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Signal.h"
#include "engine/dialogue/ConversationRunner.h"
#include "engine/dialogue/DialogueUI.h"
#include "engine/dialogue/DisplaySettings.h"
#include "engine/dialogue/StoryDatabase.h"

namespace engine {

class LuaState;
class Localization;
class ScriptRunner;
class SceneObject;
class VariableTable;

/// The dialogue runtime's controller: one per scene. It owns the story database, the Lua
/// state with the variable table and the script runner, the language, the display settings,
/// the current dialogue UI and the running conversations.
///
/// The running instance: the first DialogueManager created in an engine run becomes it and
/// stays it until it is destroyed (a scene load destroys it with its scene, and the next
/// scene's manager takes over). A second manager created meanwhile logs a warning and stays
/// idle. Game code tests `hasInstance()` where a missing runtime must do nothing, and uses
/// `instance()` where a missing runtime is an error (it throws NullReferenceError, which the
/// engine logs at the hook that called it).
///
/// The database: when the manager is created it loads `storyFile` (when set and no database
/// was given before); a story with errors is not used (the loader logs every error) and the
/// manager runs with an empty database. setDatabase() gives one directly. Every new database sets
/// each variable to its initial value.
///
/// Frames: conversations advance in the manager's onUpdate by the frame's game-time delta
/// (so a paused game time holds delays and the typewriter). Everything else happens inside
/// the call. The manager must be attached to a scene object before any call but the
/// settings fields. Main thread only.
class DialogueManager : public Component {
    PHONESTORY_COMPONENT(DialogueManager)
public:
    DialogueManager();
    /// A copy takes the settings and the database, not the variables, the current UI, the
    /// conversations or the listeners.
    DialogueManager(const DialogueManager& other);
    ~DialogueManager() override;

    // Settings, set in the scene ----------------------------------------------------------

    /// The story file loaded when the manager is created; empty: none.
    std::filesystem::path storyFile;
    /// How lines and alerts show; game code changes them at any time.
    DisplaySettings displaySettings;

    // The running instance ------------------------------------------------------------------

    /// True while a dialogue runtime runs in this engine run.
    static bool hasInstance();
    /// The running manager; throws NullReferenceError when none runs.
    static DialogueManager& instance();
    /// The running manager, or null.
    static DialogueManager* findInstance();

    // The database ------------------------------------------------------------------------

    /// Loads a story file and uses it (as setDatabase). A story with errors changes nothing
    /// and returns false; its errors are in the log.
    bool loadStoryFile(const std::filesystem::path& path);
    /// Uses `database`: stops every conversation, then sets every variable to its initial
    /// value. The language stays when the new database lists it, else becomes its first.
    void setDatabase(StoryDatabase database);
    /// The database in use (empty until one is loaded). Valid until the next setDatabase.
    const StoryDatabase& database() const;
    /// True once a story has been loaded or given (an empty one counts).
    bool hasDatabase() const { return hasDatabase_; }
    /// Back to a new game's variables: every variable unset, then each database variable
    /// set to its initial value. Conversations go on.
    void resetDatabase();

    /// The story variables (Lua table `Variable`).
    VariableTable& variables();
    ScriptRunner& scripts();
    LuaState& lua();

    // Language ----------------------------------------------------------------------------

    Localization& localization();
    /// The current language code (the database's first one at start).
    const std::string& language();
    /// Any code is taken (one the database does not list logs a warning and shows default
    /// texts); raises languageChanged when the code differs. Lines already shown keep their
    /// text; the next ones come in the new language.
    void setLanguage(std::string_view code);
    /// Raised with the new code after the language changed.
    Signal<const std::string&>& languageChanged() { return languageChanged_.get(); }

    // Dialogue UI ---------------------------------------------------------------------------

    /// Makes `ui` the UI that conversations start in and alerts show in. Conversations
    /// running elsewhere stay where they are.
    void setDialogueUI(DialogueUI& ui);
    /// The DialogueUI on `object` (else the first one below it, inactive ones included).
    /// An object without one logs an error and changes nothing.
    void setDialogueUI(SceneObject& object);
    /// The current UI: the one set last while it exists, else the first DialogueUI of an
    /// active object in the scene; null when there is none.
    DialogueUI* dialogueUI();

    // Conversations -------------------------------------------------------------------------

    /// Starts the conversation titled `title` from its start entry in the current UI (or in
    /// `ui`). A conversation already running in that UI is stopped first. An unknown title, or
    /// no UI, logs a warning and starts nothing (false). The first line usually shows inside
    /// the call.
    bool startConversation(std::string_view title);
    bool startConversation(std::string_view title, DialogueUI& ui);
    /// Continues conversation `title` in `ui` after its entry `entryId`, as if that entry had
    /// just been shown (its script does not run again). Unknown title or entry: a warning and
    /// false.
    bool resumeConversation(std::string_view title, int entryId, DialogueUI& ui);
    /// Stops the conversation started last that still runs; nothing when none runs.
    void stopConversation();
    void stopAllConversations();
    bool isConversationActive() const;
    /// The conversation started last that still runs, or null. Valid until it ends and the
    /// manager's next update, or until the next start.
    ConversationRunner* activeConversation() const;
    /// The entry as dialogue UIs get it, in the current language. `entry` belongs to
    /// `conversation` of this manager's database.
    Subtitle subtitle(const Conversation& conversation, const DialogueEntry& entry);
    /// Every running conversation, oldest first.
    std::vector<ConversationRunner*> conversations() const;

    // Alerts --------------------------------------------------------------------------------

    /// Shows an alert in the current UI for alertSeconds(text). Story scripts call this
    /// through `ShowAlert(text)`. Without a UI it logs a warning.
    void showAlert(std::string_view text);
    /// Hides the current UI's alert; nothing without a UI.
    void hideAlert();
    /// How long an alert with `text` stays up: minAlertSeconds, longer for long texts at
    /// alertCharsPerSecond. Seconds of game time.
    double alertSeconds(std::string_view text) const;

    // Hooks -----------------------------------------------------------------------------------

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    struct Runtime;
    Runtime& runtime();
    void applyDatabase();
    /// Makes this manager the runtime `ui` serves.
    void serve(DialogueUI& ui);
    /// What the conversations of this manager reach it through.
    ConversationContext conversationContext();
    /// Stops what runs in `ui` and makes `runner` its conversation.
    void attach(std::shared_ptr<ConversationRunner> runner, DialogueUI& ui);
    void prune();

    /// Never moves while the manager lives: the localization keeps a reference to it.
    StoryDatabase database_;
    bool hasDatabase_ = false;
    NotCopied<std::unique_ptr<Runtime>> runtime_;
    NotCopied<Ref<DialogueUI>> dialogueUI_;
    NotCopied<std::vector<std::shared_ptr<ConversationRunner>>> conversations_;
    NotCopied<Signal<const std::string&>> languageChanged_;
};

}  // namespace engine
