#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "player/EventScript.h"
#include "player/FirstFrameAhead.h"
#include "player/FramePacer.h"
#include "player/FrameStats.h"
#include "player/InputMapper.h"
#include "player/PlayerOptions.h"
#include "player/PlayerWindow.h"
#include "player/SdlSubsystem.h"
#include "player/UiRenderer.h"
#include "player/WindowEvents.h"

namespace player {

/// The player could not start: no window, an unreadable event script, no scene to show.
class StartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The desktop program around one engine run: the window, the real clock, the standard
/// runtime services, the content's scenes, and the frame loop that feeds SDL's events in,
/// applies what the game asks of the screen and draws each frame.
///
/// One frame (runFrame):
///   1. scripted events due at this frame are pushed onto SDL's queue; the queue is drained:
///      window events become focus and pause, pointer and key events UI input;
///   2. the window mode, vertical sync and frame-rate cap the game asks for are applied when
///      they changed; the screen size is renewed;
///   3. the engine runs a frame; its Render phase draws the canvases;
///   4. a due screenshot is saved; what the renderer redrew is presented (nothing when nothing
///      changed); after the first frame the sound device opens;
///   5. after a pause began the store is flushed; on a quit (window closed, the game's quit,
///      the Android task finished, the frame count reached) every component hears onQuit, the
///      store is flushed and the loop ends. Closing the window is the player's quit: when a
///      story runs, slot 0 is saved as the game's quit button does, and the save system takes
///      that save when the quit is heard, before the flush;
///   6. the frame-rate cap sleeps out the rest of the frame.
///
/// The engine runs the first frame on the worker that makes it (see the constructor) when the
/// window's size is given and the script has no input for that frame: the first runFrame()
/// then draws it and presents it, and its events are heard in the second. When the window
/// opens at another size, the first runFrame() runs the engine's frame once more.
///
/// The phone's screen is the largest rectangle of its proportions that fits the window,
/// centred; the engine's screen is that rectangle, and pointer positions map into it.
///
/// Main thread only; one player per process (SDL's video is process-wide).
class Player {
public:
    /// `started`: when the process started, for the start-up time. Throws StartError or
    /// WindowError when the player cannot start. The engine, the start scene and the renderer
    /// are made on a worker thread while the window opens, and there the first frame is run
    /// and what drawing it takes is made; from the return on, everything is the main thread's.
    Player(PlayerOptions options, std::chrono::steady_clock::time_point started);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Runs frames until the player stops; gives the process's exit code: 0, or 1 when a
    /// screenshot could not be saved or the store could not be written at the end.
    int run();
    /// Runs one frame; false once the player has stopped (then it runs no more frames).
    bool runFrame();

    engine::Engine& engine() { return *engine_; }
    PlayerWindow& window() { return *window_; }
    UiRenderer& renderer() { return *renderer_; }
    const FrameStats& stats() const { return stats_; }
    /// The scene loaded at start.
    const std::string& startScene() const { return startScene_; }
    /// Frames run so far.
    int frameCount() const { return frame_; }
    /// Why the game could not be saved when the player stopped, naming the file; empty when
    /// it was saved (or the player has not stopped).
    const std::string& saveError() const { return saveError_; }

private:
    struct ScreenState {
        engine::FullScreenMode mode = engine::FullScreenMode::Windowed;
        int targetFrameRate = -1;
        int vSyncCount = 0;
        friend bool operator==(const ScreenState&, const ScreenState&) = default;
    };

    /// Makes the engine with its services, loads the start scene, makes the renderer without
    /// a window and prepares the first frame, or runs it (see the class). Throws StartError
    /// when there is no such scene.
    /// `windowOpening`: the main thread opens the window meanwhile.
    void startEngine(bool windowOpening);
    /// Asks for the save of slot 0 that the window's close (or the desktop's quit) makes.
    void saveForQuit();
    /// Starts SDL's audio and opens the sound device.
    void startSound();
    void pushScriptedEvents();
    void routeEvents();
    void applyScreenRequests();
    void draw();
    void saveScreenshot(const std::filesystem::path& file);
    void shutDown();

    PlayerOptions options_;
    std::chrono::steady_clock::time_point started_;
    engine::SystemClock clock_;
    std::optional<EventScript> script_;
    std::unique_ptr<PlayerWindow> window_;
    std::unique_ptr<SdlSubsystem> audio_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<UiRenderer> renderer_;
    std::unique_ptr<WindowEvents> windowEvents_;
    std::unique_ptr<InputMapper> input_;
    FramePacer pacer_;
    FrameStats stats_;
    std::optional<ScreenState> applied_;
    /// The phone's viewport the engine's first frame ran for, until the first runFrame().
    std::optional<SDL_Rect> aheadViewport_;
    SDL_Point lastScriptedMouse_{0, 0};
    /// Set by the Android task's finish, which may come from the device's UI thread.
    std::shared_ptr<std::atomic<bool>> finishRequested_;
    std::string startScene_;
    int frame_ = 0;
    std::string saveError_;
    bool stopped_ = false;
    bool screenshotFailed_ = false;
    engine::Connection renderHook_;  // last: disconnected before what it draws with goes
};

}  // namespace player
