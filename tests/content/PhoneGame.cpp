/*
 * Boots the game in an engine of its own and plays it the way a player would, for tests that
 * follow the story. Objects are found by slash-separated names, pointer events are sent to their
 * place on the screen, and time moves in fixed frames, so nothing happens between calls unless a
 * helper runs the engine. Chat helpers build on this: they open a contact's chat, pick an answer,
 * and wait until there is something to act on. The data directory belongs to the object and
 * outlives each engine, which lets a restart continue from what was stored.
 */
#include "tests/content/PhoneGame.h"

#include <optional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/phonekit/PhoneNavigator.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "tests/content/SceneSearch.h"

namespace contenttest {

namespace ui = engine::ui;

namespace {

constexpr double Frame = 1.0 / 60.0;

// "a/b" gives two parts and a trailing slash adds none, but a leading slash gives an empty first
// part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        parts.push_back(part);
    }
    return parts;
}

/// The shown text of a label on `object`, rich or plain; empty when it has none.
std::string labelText(const engine::SceneObject& object) {
    if (auto* rich = object.getComponent<ui::RichLabel>()) {
        return rich->text();
    }
    if (auto* plain = object.getComponent<ui::Label>()) {
        return plain->text();
    }
    return {};
}

// Walks depth first, a parent's text before its children's, and skips hidden branches and empty
// labels. The order matters: firstText takes the front of the list and news takes the back.
void collectTexts(engine::SceneObject& object, std::vector<std::string>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (std::string text = labelText(object); !text.empty()) {
        out.push_back(std::move(text));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collectTexts(object.child(i), out);
    }
}

/// The first text shown on `object` or below it (a button's caption).
std::string firstText(engine::SceneObject& object) {
    std::vector<std::string> texts;
    collectTexts(object, texts);
    return texts.empty() ? std::string() : texts.front();
}

}  // namespace

PhoneGame::PhoneGame() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // data.
    dir_ = std::filesystem::temp_directory_path() /
           ("phonestory-play-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    start();
}

PhoneGame::~PhoneGame() {
    // The engine goes first, so nothing of it still uses the directory when that is removed. With
    // the error code, a failed removal is not thrown out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// The runtime is installed before the scenes are registered, and the screen size is set before the
// first scene loads. The clock starts at a fixed local time, so times shown in the game are the
// same on each run.
void PhoneGame::start() {
    engine_ = std::make_unique<engine::Engine>();
    engine::RuntimeSettings settings;
    settings.dataDirectory = dir_;
    settings.culture = engine::Culture("en-US");
    settings.localClock =
        std::make_unique<engine::ManualLocalClock>(engine::DateTime(2026, 12, 30, 21, 40, 0));
    settings.android.profile = engine::android::Profile::Desktop;
    // The callback holds this object's address and sets the flag that restart clears.
    settings.android.onFinish = [this] { finished_ = true; };
    engine::installRuntime(*engine_, std::move(settings));
    engine_->application().setScreenSize(540, 960);
    scenes_ = content::registerScenes(*engine_);
    engine_->loadScene(scenes_.front());
    run(1.0);  // the boot step's first load waits 0.15 s
}

// Works like closing the game and launching it again: the old engine is gone before the new one
// starts on the same directory. References to scene objects taken earlier are dangling afterwards.
void PhoneGame::restart() {
    engine_.reset();
    finished_ = false;
    start();
}

void PhoneGame::run(double seconds) {
    engine_->advance(seconds, Frame);
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more at the end to decide the result. A limit of 0.04 runs at most three frames. The condition
// is called many times and must not change anything.
bool PhoneGame::runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0.0; t < seconds && !done(); t += Frame) {
        run(Frame);
    }
    return done();
}

engine::SceneObject* PhoneGame::find(const std::string& path) {
    const std::vector<std::string> parts = splitPath(path);
    engine::SceneObject* found = nullptr;
    // The active scene is searched before the kept objects, and the first match wins.
    for (engine::Scene* scene : {&engine_->activeScene(), &engine_->keptObjects()}) {
        for (std::size_t i = 0; i < scene->rootCount() && found == nullptr; ++i) {
            found = findBelow(scene->root(i), parts.front());
        }
    }
    // Each further name is looked for from the children of the last match, so a repeated name does
    // not find the same object again. There is no going back: if the first match lacks the next
    // name, the result is null even when a namesake has it. Hidden objects are found too; shown()
    // makes that distinction.
    for (std::size_t i = 1; i < parts.size() && found != nullptr; ++i) {
        engine::SceneObject* below = nullptr;
        for (std::size_t c = 0; c < found->childCount() && below == nullptr; ++c) {
            below = findBelow(found->child(c), parts[i]);
        }
        found = below;
    }
    return found;
}

engine::SceneObject& PhoneGame::get(const std::string& path) {
    engine::SceneObject* found = find(path);
    if (found == nullptr) {
        // The failure is recorded with the scene's name, and the throw then stops the caller,
        // since gtest's ASSERT macros cannot be used in a function that returns a value.
        ADD_FAILURE() << "nothing at " << path << " in " << engine_->activeScene().name();
        throw std::runtime_error("missing " + path);
    }
    return *found;
}

bool PhoneGame::shown(const std::string& path) {
    engine::SceneObject* found = find(path);
    return found != nullptr && found->activeInHierarchy();
}

void PhoneGame::tap(const std::string& path) {
    tap(get(path));
}

// The target is passed as a function because it moves with the content, while the view's own
// rectangle is read once. Without a ScrollView around the object there is nothing to do.
void PhoneGame::scrollToward(engine::SceneObject& inside, const std::function<ui::Vec2()>& point) {
    auto* view = inside.getComponentInParent<ui::ScrollView>();
    if (view == nullptr) {
        return;
    }
    const ui::Rect port = view->object().getComponent<ui::RectTransform>()->screenRect();
    const auto distance = [&] {
        // Zero within the view, otherwise the gap to the nearer edge: for a view from 100 to 700,
        // a y of 40 gives 60 and a y of 750 gives 50.
        const float y = point().y;
        return y < port.yMin() ? port.yMin() - y : y > port.yMax() ? y - port.yMax() : 0.0f;
    };
    // The direction is found by trying: if the first notch does not bring the point closer, the
    // sign flips. The cap of 60 notches ends the search for a point that cannot be reached.
    float notch = -1.0f;
    for (int i = 0; i < 60 && distance() > 0.0f; ++i) {
        const float before = distance();
        ui::EventSystem::of(*engine_).scroll(port.center(), {0.0f, notch});
        run(Frame);
        if (distance() >= before) {
            notch = -notch;  // the wrong way, or already at that end
        }
    }
}

// The search for a view starts at the parent, since it is the surroundings of the object that have
// to scroll. A root object stays where it is.
void PhoneGame::reveal(engine::SceneObject& object) {
    if (object.parent() != nullptr) {
        scrollToward(*object.parent(), [&] {
            return object.getComponent<ui::RectTransform>()->screenRect().center();
        });
    }
}

void PhoneGame::tap(engine::SceneObject& object) {
    EXPECT_TRUE(object.activeInHierarchy()) << object.path() << " is not shown";
    reveal(object);
    // Read after reveal, because scrolling moves the object. Press and release share this point,
    // and the frame that follows lets the effects show.
    const ui::Vec2 at = object.getComponent<ui::RectTransform>()->screenRect().center();
    auto& events = ui::EventSystem::of(*engine_);
    events.pointerDown(0, ui::PointerButton::Primary, at);
    events.pointerUp(0, ui::PointerButton::Primary, at);
    run(Frame);
}

// Leaves one screen per pass through the first button named "Back" below it, with half a second
// for the change, and gives up after ten. A failed ASSERT returns from this function only, so the
// caller carries on.
void PhoneGame::goHome() {
    auto* navigator = engine_->findFirst<content::PhoneNavigator>();
    ASSERT_NE(navigator, nullptr);
    for (int i = 0; i < 10 && navigator->top() != nullptr; ++i) {
        engine::SceneObject* back = nullptr;
        for (ui::Button* button : navigator->top()->getComponentsInChildren<ui::Button>()) {
            if (button->object().name() == "Back") {
                back = &button->object();
                break;
            }
        }
        ASSERT_NE(back, nullptr) << navigator->top()->path() << " has no way back";
        tap(*back);
        run(0.5);
    }
    EXPECT_EQ(navigator->top(), nullptr) << "the home screen shows";
}

void PhoneGame::openApp(const std::string& app) {
    goHome();
    if (shown("AutoSave Notice")) {
        tap("AutoSave Notice/OK");
    }
    tap(app + " App");
    run(0.5);
}

void PhoneGame::openChat(const std::string& key) {
    // Goes by way of the home screen unless the contact list is already showing with no chat open
    // over it.
    if (!shown("Messages Screen") || shown("Chat Screen")) {
        openApp("Messages");
    }
    tap("Messages Screen/" + key + "_Chat");
    EXPECT_TRUE(shown("Chat Screen")) << key << "'s chat opens";
    waitForChat();
}

std::string PhoneGame::news() {
    // The banner's last line is the news; the lines above it (the app, the time) may settle a
    // frame later.
    const std::vector<std::string> texts = textsBelow("Alert");
    return texts.empty() ? std::string() : texts.back();
}

// Takes the present news as the baseline, so a banner that is already up does not end the wait.
bool PhoneGame::waitForChat(double seconds) {
    return waitForChatAfter(news(), seconds);
}

bool PhoneGame::waitForChatAfter(const std::string& before, double seconds) {
    // A banner that comes up with news is something the player may act on at once.
    return runUntil(
        [&] {
            // With "A" as the baseline, a banner that still says "A" or has gone keeps the wait
            // going, while "B" ends it.
            const std::string now = news();
            return !chat().responseButtons().empty() ||
                   !engine::DialogueManager::instance().isConversationActive() ||
                   (!now.empty() && now != before);
        },
        seconds);
}

// Picks the first answer whose caption begins with the given text. False means either that no
// answer matched or that nothing followed within the waiting time.
bool PhoneGame::say(const std::string& start) {
    run(0.2);  // the answers take their places in the menu
    for (ui::Button* button : chat().responseButtons()) {
        if (firstText(button->object()).starts_with(start)) {
            // Read before the tap, so a banner that comes up in the tap's own frame still counts
            // as new.
            const std::string before = news();
            tap(button->object());
            return waitForChatAfter(before);
        }
    }
    return false;
}

bool PhoneGame::tapLink(const std::string& id) {
    const std::string tag = "<link=\"" + id + "\">";
    // A local list, so that both reverse iterators belong to the same vector. The walk goes from
    // the newest bubble back, so a link sent twice is tapped where it appeared last.
    const std::vector<engine::SceneObject*> bubbles = chat().messages();
    for (auto bubble = bubbles.rbegin(); bubble != bubbles.rend(); ++bubble) {
        auto* label = (*bubble)->getComponentInChildren<ui::RichLabel>();
        if (label == nullptr || label->text().find(tag) == std::string::npos) {
            continue;
        }
        // Where a finger would land: a point of the label that the link covers, scrolled
        // into view.
        const auto linkPoint = [&]() -> std::optional<ui::Vec2> {
            const ui::Rect rect = label->object().getComponent<ui::RectTransform>()->screenRect();
            // Probes a grid from the top left in steps of 3, starting 1 inside the edge; a label
            // of 200 by 60 takes at most 67 by 20 probes. The id is compared because one label can
            // hold several links.
            for (float y = rect.yMax() - 1.0f; y > rect.yMin(); y -= 3.0f) {
                for (float x = rect.xMin() + 1.0f; x < rect.xMax(); x += 3.0f) {
                    const int link = label->findIntersectingLink({x, y});
                    if (link >= 0 && label->links()[static_cast<std::size_t>(link)].id == id) {
                        return ui::Vec2{x, y};
                    }
                }
            }
            return std::nullopt;
        };
        if (!linkPoint()) {
            return false;
        }
        scrollToward(label->object(), [&] { return linkPoint().value_or(ui::Vec2{}); });
        // Searched again, since the label has moved with the scrolling. True is returned for the
        // tap itself; whether the link opened anything is for the caller to check.
        const ui::Vec2 at = linkPoint().value_or(ui::Vec2{});
        auto& events = ui::EventSystem::of(*engine_);
        events.pointerDown(0, ui::PointerButton::Primary, at);
        events.pointerUp(0, ui::PointerButton::Primary, at);
        run(0.5);
        return true;
    }
    return false;
}

bool PhoneGame::tapText(const std::string& caption) {
    for (engine::Scene* scene : {&engine_->activeScene(), &engine_->keptObjects()}) {
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            for (ui::Button* button : scene->root(i).getComponentsInChildren<ui::Button>()) {
                // The whole caption must match, unlike in say(). A hidden button yields an empty
                // caption, so it is passed over for any caption that is not empty. Returning right
                // after the tap avoids walking on through objects the tap may have changed.
                if (firstText(button->object()) == caption) {
                    tap(button->object());
                    return true;
                }
            }
        }
    }
    return false;
}

engine::ChatDialogueUI& PhoneGame::chat() {
    // Looked up on each call, so the result belongs to the current engine even after a restart.
    return *get("Dialogue UI").getComponent<engine::ChatDialogueUI>();
}

engine::VariableTable& PhoneGame::variables() {
    return engine::DialogueManager::instance().variables();
}

std::vector<std::string> PhoneGame::lines() {
    std::vector<std::string> out;
    for (engine::SceneObject* bubble : chat().messages()) {
        engine::SceneObject* text = bubble->findChild("Text");
        // The placeholder keeps one entry per bubble, so indexes here match those of the messages.
        out.push_back(text != nullptr ? labelText(*text) : "?");
    }
    return out;
}

std::vector<std::string> PhoneGame::answers() {
    std::vector<std::string> out;
    for (ui::Button* button : chat().responseButtons()) {
        out.push_back(firstText(button->object()));
    }
    return out;
}

std::vector<std::string> PhoneGame::textsBelow(const std::string& path) {
    std::vector<std::string> out;
    // A missing object and a hidden one both give an empty list.
    if (engine::SceneObject* object = find(path)) {
        collectTexts(*object, out);
    }
    return out;
}

// Returns text rather than a count, so a comparison with "" prints the messages when it fails.
// Only the current engine's log is read, so errors from before a restart have to be checked before
// it.
std::string PhoneGame::errors() {
    std::string out;
    for (const auto& entry : engine_->log().entries()) {
        if (entry.level == engine::LogLevel::Error) {
            out += entry.message + " [" + entry.context + "]\n";
        }
    }
    return out;
}

}  // namespace contenttest
