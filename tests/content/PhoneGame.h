#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Geometry.h"

namespace engine {
class ChatDialogueUI;
class VariableTable;
}  // namespace engine

namespace contenttest {

/// The shipped game as a player meets it, headless: the standard services on a data directory
/// of its own, a 540 × 960 screen, and the first scene that registerScenes names. Everything a
/// player does goes through the event system as taps on what the screen shows; the checks
/// read the scene as the player would see it. The data directory outlives restart(), which
/// is the next start of the program.
class PhoneGame {
public:
    PhoneGame();
    ~PhoneGame();
    PhoneGame(const PhoneGame&) = delete;
    PhoneGame& operator=(const PhoneGame&) = delete;

    engine::Engine& engine() { return *engine_; }
    const std::vector<std::string>& scenes() const { return scenes_; }
    /// A new engine run on the same data directory: the program started again.
    void restart();

    /// Frames of 1/60 s for `seconds` of game time.
    void run(double seconds);
    /// Frames until `done` holds, at most `seconds` of them; whether it holds.
    bool runUntil(const std::function<bool()>& done, double seconds);

    /// The object at `path` ("Chat Screen/Back": each name searched depth first below the
    /// one before), in the active scene or among the kept objects; null when there is none.
    engine::SceneObject* find(const std::string& path);
    /// As find(), and a test failure when there is none.
    engine::SceneObject& get(const std::string& path);
    bool shown(const std::string& path);
    /// A press and release at the centre of the object on screen, then a frame.
    void tap(const std::string& path);
    void tap(engine::SceneObject& object);
    /// Taps the first shown button whose caption is `caption`; false when none shows.
    bool tapText(const std::string& caption);
    /// Scrolls the list that holds `object` by wheel until the object is inside its view.
    void reveal(engine::SceneObject& object);

    // The phone's screens ---------------------------------------------------------------------

    /// Back until the home screen shows.
    void goHome();
    /// From the home screen, the app's icon ("Messages", "ZuRoze", "Gallery", "Settings").
    void openApp(const std::string& app);
    /// The contact's chat from the Messages list, then the story until the chat waits.
    void openChat(const std::string& key);
    /// Taps the answer that begins with `start`, then the story until the chat waits; false
    /// when no such answer is offered.
    bool say(const std::string& start);
    /// Runs the story until the open chat waits: answers are offered or its conversation has
    /// stopped. False when it does not within `seconds`.
    bool waitForChat(double seconds = 180.0);

    /// Taps the link `id` in the newest bubble that has it, where its text lies; false when
    /// no bubble shows it.
    bool tapLink(const std::string& id);

    engine::ChatDialogueUI& chat();
    engine::VariableTable& variables();
    /// The chat's bubbles, oldest first.
    std::vector<std::string> lines();
    /// The answers offered now, in order.
    std::vector<std::string> answers();
    /// The texts of every rich or plain label shown below `path`.
    std::vector<std::string> textsBelow(const std::string& path);

    /// Error lines of the engine log, each with its context, one per line.
    std::string errors();

    /// True once the game asked the device to finish its task (save and quit).
    bool finished() const { return finished_; }

private:
    void start();
    /// Scrolls the list that holds `inside` by wheel until `point` (a screen point that
    /// moves with the list) is inside its view.
    void scrollToward(engine::SceneObject& inside, const std::function<engine::ui::Vec2()>& point);
    /// The news line of the banner shown now; empty when none shows.
    std::string news();
    /// waitForChat(), where a banner counts as news when its line differs from `before`.
    bool waitForChatAfter(const std::string& before, double seconds = 180.0);

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> scenes_;
    bool finished_ = false;
};

}  // namespace contenttest
