#include "player/Player.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <future>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fmt/core.h>

#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RichLabel.h"
#include "player/AlsaMessages.h"
#include "player/FirstFrameAhead.h"

#ifndef PHONESTORY_CONTENT_DIR
#define PHONESTORY_CONTENT_DIR "content"
#endif

namespace player {

namespace {
/// The cap when the game asks for the platform's default rate and no vertical sync: enough
/// for smooth scrolling without spinning a core.
constexpr int DefaultFrameRate = 60;

/// Whether the allocator survives a fork made while another thread allocates. SDL's video start
/// may fork (D-Bus launching a session bus where none runs) and the child allocates before it
/// execs: glibc's allocator is ready for that, the address sanitizer's is not, and the child
/// would wait for ever on a lock that the worker held at the fork.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ForkSafeAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ForkSafeAllocator = false;
#else
constexpr bool ForkSafeAllocator = true;
#endif
#else
constexpr bool ForkSafeAllocator = true;
#endif

/// Lowers the calling thread's priority, and that of the threads it starts from then on, as far
/// as it goes. While the window opens, the start waits for the main thread: on a busy machine
/// the worker and its threads must not take its processor. Called after the runtime has started
/// its own threads, which keep the usual priority. Nothing happens where threads have no
/// priorities of their own.
void yieldToTheWindow() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

const char* modeName(engine::FullScreenMode mode) {
    switch (mode) {
        case engine::FullScreenMode::ExclusiveFullScreen:
            return "exclusive full screen";
        case engine::FullScreenMode::FullScreenWindow:
            return "full-screen window";
        case engine::FullScreenMode::MaximizedWindow:
            return "maximized window";
        case engine::FullScreenMode::Windowed:
            return "windowed";
    }
    return "unknown";
}
}  // namespace

Player::Player(PlayerOptions options, std::chrono::steady_clock::time_point started)
    : options_(std::move(options)),
      started_(started),
      pacer_(clock_),
      finishRequested_(std::make_shared<std::atomic<bool>>(false)) {
    if (options_.dataDirectory.empty()) {
        auto directory = engine::defaultDataDirectory();
        if (!directory) {
            throw StartError(
                "no directory to keep the game's saves and settings in: neither XDG_DATA_HOME "
                "nor HOME names an absolute directory and the user database gives no home "
                "directory; name one with --data-dir");
        }
        options_.dataDirectory = std::move(*directory);
    }
    if (!options_.script.empty()) {
        auto loaded = loadEventScript(options_.script);
        if (!loaded.script) {
            throw StartError(loaded.error);
        }
        script_ = std::move(loaded.script);
    }

    // SDL's video start (the X connection, the input method's tables) takes most of the
    // start-up, waiting on the X server and reading files, and the engine and its scene need
    // no window: a worker builds them meanwhile, with the renderer, and makes ready what it
    // can of the first frame (startEngine). The engine and the renderer are used by one thread
    // at a time, the worker's until get() returns, then the main thread's. Without a fork-safe
    // allocator the worker starts once the window is open.
#ifdef __GLIBC__
    // glibc gives each thread that allocates an arena of its own, and what the worker made
    // and the main thread frees later (the start scene, when the next one loads) would stay
    // resident in the worker's arena instead of serving the next scene: one arena for all.
    mallopt(M_ARENA_MAX, 1);
#endif
    auto start = [this](bool windowOpening) {
        return std::async(std::launch::async,
                          [this, windowOpening] { startEngine(windowOpening); });
    };
    std::future<void> building;
    if (ForkSafeAllocator) {
        building = start(true);
    }
    try {
        window_ = std::make_unique<PlayerWindow>(
            WindowSettings{.size = options_.window, .renderer = options_.renderer});
    } catch (...) {
        if (building.valid()) {
            building.wait();
        }
        throw;
    }
    if (!building.valid()) {
        building = start(false);
    }
    building.get();

    engine::Engine& e = *engine_;
    const WindowSize output = window_->outputSize();
    const SDL_Rect phone = phoneViewport(output);
    e.application().setScreenSize(phone.w, phone.h);
    e.log().info(fmt::format("[Player] window {}x{} on {}, {} renderer", output.width,
                             output.height, SDL_GetCurrentVideoDriver(), window_->rendererName()));

    renderer_->attach(window_->renderer(), window_->retainsPixels());
    windowEvents_ = std::make_unique<WindowEvents>(e);
    input_ =
        std::make_unique<InputMapper>(engine::ui::EventSystem::of(e), engine::ui::Keyboard::of(e));
}

void Player::startEngine(bool windowOpening) {
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{.clock = &clock_});
    engine::Engine& e = *engine_;
    e.log().setCapture(false);
    e.log().setEcho(options_.echoLog);
    e.log().setEchoLevel(options_.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
    e.setMaximumDeltaTime(1.0 / 3);
    e.application().setUrlOpener([](const std::string& url) { engine::openInSystemBrowser(url); });
    if (options_.window) {
        // What the window will most likely give; the first runFrame() sets what it gives.
        const SDL_Rect phone = phoneViewport(*options_.window);
        e.application().setScreenSize(phone.w, phone.h);
    }

    engine::RuntimeSettings runtime;
    runtime.dataDirectory = options_.dataDirectory;
    if (!options_.culture.empty()) {
        runtime.culture = engine::Culture::tryGet(options_.culture);
        if (!runtime.culture) {
            e.log().warning(fmt::format("[Player] unknown culture '{}'; using the environment's",
                                        options_.culture));
        }
    }
    // Sound starts once the first frame is shown (startSound): nothing on it needs sound.
    runtime.audio.backend = engine::AudioBackend::Virtual;
    runtime.audio.deviceDriver = options_.audioDriver;
    runtime.android.profile = engine::android::Profile::Desktop;
    runtime.android.record = false;
    // Finishing the task may be asked from the device's UI thread: only raise a flag here; the
    // frame loop flushes and quits on the main thread.
    runtime.android.onFinish = [flag = finishRequested_] { flag->store(true); };
    engine::installRuntime(e, std::move(runtime));
    if (windowOpening) {
        yieldToTheWindow();
    }

    const std::vector<std::string> scenes = content::registerScenes(e);
    startScene_ = options_.scene.empty() && !scenes.empty() ? scenes.front() : options_.scene;
    if (startScene_.empty() || !e.hasScene(startScene_)) {
        std::string known;
        for (const auto& name : scenes) {
            known += (known.empty() ? "" : ", ") + name;
        }
        throw StartError(fmt::format("no scene named '{}' (scenes: {})", startScene_, known));
    }
    e.loadScene(startScene_);

    engine::FontLibrary& fonts = engine::ui::FontService::of(e).fonts;
    renderer_ = std::make_unique<UiRenderer>(nullptr, fonts, e.log(), PHONESTORY_CONTENT_DIR);
    renderer_->textures().adoptDecoded(decodeShownPictures(e, PHONESTORY_CONTENT_DIR));
    renderHook_ = e.onPhase(engine::FramePhase::Render, [this] { draw(); });
    const bool inputFirst =
        script_ && std::ranges::any_of(script_->stepsAt(1), [](const ScriptStep& step) {
            return step.action != ScriptAction::Screenshot;
        });
    if (!options_.window || inputFirst) {
        // The frame cannot be run yet: its texts are laid out, so their faces are open.
        layOutShownTexts(e, fonts);
        return;
    }
    // The boot step sets the UI scale as the first frame starts, and what the frame draws
    // depends on it: the frame is run here, for the viewport the window will most likely
    // have, and the renderer (without a window) makes the glyphs and picture copies it draws.
    const SDL_Rect phone = phoneViewport(*options_.window);
    renderer_->setViewport(phone);
    e.frame();
    aheadViewport_ = phone;
}

Player::~Player() {
    shutDown();
}

int Player::run() {
    while (runFrame()) {
    }
    if (options_.stats) {
        stats_.finish(millisecondsSince(started_));
        engine_->log().info("[Player] " + stats_.summary());
        fmt::print("{}\n", stats_.summary());
    }
    // A screenshot asked for and not saved is a failed run: whoever asked will look for it.
    // So is a game that could not be saved at the end: the player must hear of it.
    return screenshotFailed_ || !saveError_.empty() ? 1 : 0;
}

bool Player::runFrame() {
    if (stopped_) {
        return false;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    ++frame_;
    pushScriptedEvents();
    routeEvents();
    applyScreenRequests();
    if (windowEvents_->takeExposed()) {
        renderer_->invalidate();
    }
    const SDL_Rect phone = phoneViewport(window_->outputSize());
    renderer_->setViewport(phone);
    engine_->application().setScreenSize(phone.w, phone.h);

    const bool ranAhead = aheadViewport_ && SDL_RectEquals(&*aheadViewport_, &phone);
    aheadViewport_.reset();
    if (ranAhead) {
        draw();
    } else {
        engine_->frame();
    }

    const bool finish = finishRequested_->exchange(false);
    const bool closed = windowEvents_->quitRequested();
    if (closed) {
        saveForQuit();
    }
    const bool quit = closed || engine_->application().quitRequested() || finish ||
                      (options_.frames && frame_ >= *options_.frames);
    if (script_) {
        for (const ScriptStep& step : script_->stepsAt(frame_)) {
            if (step.action == ScriptAction::Screenshot) {
                saveScreenshot(step.file);
            }
        }
    }
    if (quit && !options_.screenshot.empty()) {
        saveScreenshot(options_.screenshot);
    }
    window_->present(renderer_->damage().rectangles());
    if (!audio_) {
        startSound();
    }
    const double frameMs = millisecondsSince(frameStart);
    if (stats_.firstFrameMs < 0.0) {
        stats_.firstFrameMs = millisecondsSince(started_);
    }
    stats_.addFrame(frameMs, threadCpuMs() - cpuStart, !renderer_->damage().empty());

    if (windowEvents_->takePauseStarted()) {
        engine_->service<engine::KeyValueStore>().flush();
    }
    if (quit) {
        shutDown();
        stats_.quitMs = millisecondsSince(frameStart) - stats_.saveMs;
        return false;
    }
    pacer_.wait();
    return true;
}

void Player::saveForQuit() {
    // Closing the window is the player's quit, as the game's quit button is: slot 0 is saved
    // straight through the save system. The save is taken when the quit is broadcast, before
    // the last flush.
    auto* saves = engine_->findService<engine::SaveSystem>();
    if (saves != nullptr && engine::DialogueManager::findInstance() != nullptr) {
        saves->saveToSlot(0);
    }
}

void Player::startSound() {
    // The player keeps SDL's audio started for the whole run. When no device opens, the audio
    // system lets go of its use of SDL's audio at once; were that the last use, SDL would wait
    // there for its device-watching thread (a tenth of a second with ALSA).
    if (!options_.audioDriver.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, options_.audioDriver.c_str());
    }
    keepAlsaMessagesOffTheConsole();
    audio_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
    engine_->service<engine::AudioSystem>().openDevice();
}

void Player::pushScriptedEvents() {
    if (!script_) {
        return;
    }
    const WindowSize size = window_->size();
    for (const ScriptStep& step : script_->stepsAt(frame_)) {
        // Steps for which toSdlEvent() gives no event are passed over; screenshot steps are
        // carried out in runFrame() after the engine's frame.
        if (auto event =
                toSdlEvent(step, window_->id(), size.width, size.height, lastScriptedMouse_)) {
            // SDL copies the event into its queue, so the local one may go. Only a negative result
            // is a failure; 0 means that an event filter dropped it.
            if (SDL_PushEvent(&*event) < 0) {
                engine_->log().warning(
                    fmt::format("[Player] script line {}: {}", step.line, SDL_GetError()));
            }
        }
    }
}

void Player::routeEvents() {
    const WindowSize output = window_->outputSize();
    input_->setScreen(window_->size(), output, phoneViewport(output));
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (!windowEvents_->handle(event)) {
            input_->handle(event);
        }
    }
}

void Player::applyScreenRequests() {
    const engine::Application& app = engine_->application();
    const ScreenState wanted{app.fullScreenMode(), app.targetFrameRate(), app.vSyncCount()};
    if (applied_ && *applied_ == wanted) {
        return;
    }
    engine::Log& log = engine_->log();
    if (!applied_ || applied_->mode != wanted.mode) {
        if (auto error = window_->applyMode(wanted.mode); !error.empty()) {
            log.warning(fmt::format("[Player] cannot switch the window to {} mode: {}",
                                    modeName(wanted.mode), error));
        }
    }
    if (!applied_ || applied_->vSyncCount != wanted.vSyncCount) {
        if (!window_->setVSync(wanted.vSyncCount > 0) && wanted.vSyncCount > 0) {
            log.info(fmt::format(
                "[Player] the {} renderer has no vertical sync; frames are paced to {} Hz",
                window_->rendererName(), window_->refreshRate()));
        }
    }
    int cap = DefaultFrameRate;
    if (window_->vSyncActive()) {
        // Presenting waits for the display, but a frame with nothing changed presents nothing:
        // the cap keeps those from spinning.
        cap = window_->refreshRate();
    } else if (wanted.vSyncCount > 0) {
        cap = window_->refreshRate() / wanted.vSyncCount;
    } else if (wanted.targetFrameRate > 0) {
        cap = wanted.targetFrameRate;
    }
    if (cap != pacer_.frameRate()) {
        pacer_.setFrameRate(cap);
    }
    applied_ = wanted;
}

void Player::draw() {
    renderer_->draw(*engine_);
}

void Player::saveScreenshot(const std::filesystem::path& file) {
    if (!window_->retainsPixels()) {
        // The back buffer holds this frame's drawing only when something changed in it.
        renderer_->invalidate();
        renderer_->draw(*engine_);
    }
    if (auto error = window_->saveScreenshot(file); !error.empty()) {
        engine_->log().error(
            fmt::format("[Player] cannot save the screenshot '{}': {}", file.string(), error));
        screenshotFailed_ = true;
    }
}

void Player::shutDown() {
    if (stopped_ || !engine_) {
        return;
    }
    stopped_ = true;
    engine_->broadcastQuit();
    auto& store = engine_->service<engine::KeyValueStore>();
    const auto saving = std::chrono::steady_clock::now();
    if (!store.flush()) {
        saveError_ = store.flushError();
    }
    stats_.saveMs = millisecondsSince(saving);
}

}  // namespace player
