// Player speed against a yardstick measured in the same run: a bare SDL program with the
// player's window size, renderer and hints that clears the window, fills 40 rectangles and
// presents. Every player figure comes with its ratio to the yardstick (counter "x_yardstick"),
// so machines and loads compare.
//
// Goals: a frame with nothing changed <= 0.2 ms of CPU; ten seconds idle on the home screen
// and in an open chat <= 2 % of one core; a frame in which the whole screen changes <= 1.3 x
// the yardstick's frame; a frame in which one label changes <= 0.3 x; start to first frame
// <= 1.2 x the yardstick's; the quit frame to process exit (the save excluded) <= 10 ms.
// `phonestory --stats` prints the same figures for a real session.
//
// The benchmarks need a display: run them under tests/player/with-xvfb.sh. Without one they
// report an error and are skipped.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "content/Scenes.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "player/Player.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// CPU time of the whole process (every thread), in seconds.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The bare SDL program: the player's window and renderer, nothing else.
class Yardstick {
public:
    Yardstick() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            return;
        }
        // The player's hint for the software renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ =
            SDL_CreateWindow("yardstick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (window_ != nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    ~Yardstick() {
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    Yardstick(const Yardstick&) = delete;
    Yardstick& operator=(const Yardstick&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    void frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (int i = 0; i < 40; ++i) {
            SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(i * 6), 120, 200, 255);
            const SDL_Rect r{(i % 5) * 100 + 20, (i / 5) * 110 + 40, 90, 100};
            SDL_RenderFillRect(renderer_, &r);
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

/// The yardstick opening its window and showing its first frame, in milliseconds; negative
/// without a display.
double yardstickStartMs() {
    const auto start = Clock::now();
    Yardstick bare;
    if (!bare.ok()) {
        return -1.0;
    }
    bare.frame();
    return msSince(start);
}

/// The yardstick's figures, measured once in this run.
struct YardstickFigures {
    double frameMs = 0.0;
    double startMs = 0.0;
};

const std::optional<YardstickFigures>& yardstick() {
    static const std::optional<YardstickFigures> figures = []() -> std::optional<YardstickFigures> {
        YardstickFigures f;
        constexpr int Starts = 10;
        for (int i = 0; i < Starts; ++i) {
            const double ms = yardstickStartMs();
            if (ms < 0.0) {
                return std::nullopt;
            }
            f.startMs += ms / Starts;
        }
        Yardstick bare;
        for (int i = 0; i < 20; ++i) {
            bare.frame();
        }
        constexpr int Frames = 300;
        const auto start = Clock::now();
        for (int i = 0; i < Frames; ++i) {
            bare.frame();
        }
        f.frameMs = msSince(start) / Frames;
        return f;
    }();
    return figures;
}

/// Reports the mean of `ms` per iteration and its ratio to a yardstick figure.
void report(benchmark::State& state, double totalMs, double yardstickMs) {
    const double mean = totalMs / static_cast<double>(state.iterations());
    state.counters["ms"] = mean;
    state.counters["x_yardstick"] = mean / yardstickMs;
}

std::filesystem::path freshDataDirectory() {
    auto dir = std::filesystem::temp_directory_path() / "phonestory-bench-player";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

player::PlayerOptions options(const std::filesystem::path& script = {}) {
    player::PlayerOptions o;
    o.window = player::WindowSize{540, 960};
    o.audioDriver = "dummy";
    o.echoLog = false;
    o.dataDirectory = freshDataDirectory();
    o.scene = content::MarrowgateSceneName;
    o.script = script;
    return o;
}

/// A script that closes the first-launch notice, opens Messages and the first contact's chat
/// (where the story scene's test finds them at 540 × 960).
std::filesystem::path chatScript() {
    const auto file = std::filesystem::temp_directory_path() / "phonestory-bench-chat.txt";
    std::ofstream(file) << "3 click 270 548\n5 click 67 290\n8 click 270 200\n";
    return file;
}

/// Runs frames without a cap until nothing has changed on the screen for a second's worth of
/// frames (the typewriter done, the notice gone).
void settle(player::Player& game) {
    game.engine().application().setTargetFrameRate(1000000);
    int quiet = 0;
    for (int i = 0; i < 3000 && quiet < 60; ++i) {
        game.runFrame();
        quiet = game.renderer().damage().empty() ? quiet + 1 : 0;
    }
}

void withYardstick(benchmark::State& state, const auto& body) {
    if (!yardstick()) {
        state.SkipWithError("no display for the yardstick");
        return;
    }
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_Yardstick_Frame(benchmark::State& state) {
    withYardstick(state, [&] {
        Yardstick bare;
        for (auto _ : state) {
            bare.frame();
        }
        state.counters["frame_ms"] = yardstick()->frameMs;
        state.counters["start_ms"] = yardstick()->startMs;
    });
}
BENCHMARK(BM_Yardstick_Frame)->Unit(benchmark::kMicrosecond);

/// A frame on the home screen with nothing changed: events, the engine frame, the list of
/// what is shown and its comparison. CPU time is the figure.
void BM_Player_FrameNothingChanged(benchmark::State& state) {
    withYardstick(state, [&] {
        player::Player game(options(), Clock::now());
        settle(game);
        const double cpu = processCpuSeconds();
        for (auto _ : state) {
            game.runFrame();
        }
        const double cpuMs = (processCpuSeconds() - cpu) * 1000.0;
        report(state, cpuMs, yardstick()->frameMs);
        state.counters["drawn"] = game.renderer().damage().empty() ? 0 : 1;
    });
}
BENCHMARK(BM_Player_FrameNothingChanged)->Unit(benchmark::kMicrosecond);

/// A frame in which one label changes, as the typewriter or the clock changes it.
void BM_Player_FrameOneLabelChanged(benchmark::State& state) {
    withYardstick(state, [&] {
        player::Player game(options(), Clock::now());
        settle(game);
        engine::ui::Label* label = nullptr;
        for (engine::ui::Label* each : game.engine().findAll<engine::ui::Label>()) {
            if (label == nullptr || each->object().name() == "Time") {
                label = each;
            }
        }
        if (label == nullptr) {
            state.SkipWithError("no label on the home screen");
            return;
        }
        const std::string a = label->text() + "1";
        const std::string b = label->text() + "2";
        bool flip = false;
        const auto start = Clock::now();
        for (auto _ : state) {
            label->setText((flip = !flip) ? a : b);
            game.runFrame();
        }
        report(state, msSince(start), yardstick()->frameMs);
    });
}
BENCHMARK(BM_Player_FrameOneLabelChanged)->Unit(benchmark::kMicrosecond);

/// Frames in which the whole screen is drawn again, as after a scroll.
void wholeScreenFrames(benchmark::State& state, player::Player& game) {
    const auto start = Clock::now();
    for (auto _ : state) {
        game.renderer().invalidate();
        game.runFrame();
    }
    report(state, msSince(start), yardstick()->frameMs);
}

/// The home screen drawn again whole: its wallpaper, icons and names (the first-launch
/// notice closed).
void BM_Player_FrameHomeScreenRedrawn(benchmark::State& state) {
    withYardstick(state, [&] {
        const auto script = std::filesystem::temp_directory_path() / "phonestory-bench-home.txt";
        std::ofstream(script) << "3 click 270 548\n";
        player::Player game(options(script), Clock::now());
        settle(game);
        wholeScreenFrames(state, game);
    });
}
BENCHMARK(BM_Player_FrameHomeScreenRedrawn)->Unit(benchmark::kMicrosecond);

/// A frame in which the whole screen changes: the open chat scrolled by 40 canvas units, back
/// and forth, so the bubbles move under the chat's header. Without anything to scroll (a
/// chat that fits) the whole screen is redrawn instead; counter "scrolled" tells which.
void BM_Player_FrameWholeScreenChanged(benchmark::State& state) {
    withYardstick(state, [&] {
        player::Player game(options(chatScript()), Clock::now());
        settle(game);
        engine::ui::ScrollView* view = nullptr;
        for (engine::ui::ScrollView* each : game.engine().findAll<engine::ui::ScrollView>()) {
            if (each->isActiveAndEnabled() && each->maxOffset() > 40.0f &&
                (view == nullptr || each->maxOffset() > view->maxOffset())) {
                view = each;
            }
        }
        const float from = view != nullptr ? view->offset() : 0.0f;
        const float to = from > 40.0f ? from - 40.0f : from + 40.0f;
        bool flip = false;
        const auto start = Clock::now();
        for (auto _ : state) {
            if (view != nullptr) {
                view->setOffset((flip = !flip) ? to : from);
            } else {
                game.renderer().invalidate();
            }
            game.runFrame();
        }
        report(state, msSince(start), yardstick()->frameMs);
        state.counters["scrolled"] = view != nullptr ? 1 : 0;
    });
}
BENCHMARK(BM_Player_FrameWholeScreenChanged)->Unit(benchmark::kMicrosecond);

/// The same whole-screen frame over a chat of 200 lines: the bubbles out of sight are masked
/// away, the one in sight drawn.
void BM_Player_FrameChatOf200Lines(benchmark::State& state) {
    withYardstick(state, [&] {
        player::Player game(options(chatScript()), Clock::now());
        settle(game);
        auto* chat = game.engine().findFirst<engine::ChatDialogueUI>();
        engine::SceneObject* content = chat != nullptr ? chat->messageContent.get() : nullptr;
        if (content == nullptr || !chat->npcMessageTemplate) {
            state.SkipWithError("the story scene has no chat");
            return;
        }
        for (int i = 0; i < 200; ++i) {
            engine::SceneObject& bubble = game.engine().instantiate(
                i % 2 == 0 ? *chat->npcMessageTemplate : *chat->pcMessageTemplate, content);
            bubble.setActive(true);
            bubble.findChild("Text")->getComponent<engine::ui::RichLabel>()->setText(
                "Line " + std::to_string(i) + " of a long evening's chat by the harbour");
        }
        settle(game);
        wholeScreenFrames(state, game);
    });
}
BENCHMARK(BM_Player_FrameChatOf200Lines)->Unit(benchmark::kMicrosecond);

/// Ten seconds idle at the game's own frame rate: the share of one core the process takes.
void idleFor10Seconds(benchmark::State& state, const std::filesystem::path& script) {
    withYardstick(state, [&] {
        player::Player game(options(script), Clock::now());
        settle(game);
        game.engine().application().setTargetFrameRate(30);  // the game's default cap
        for (auto _ : state) {
            const double cpu = processCpuSeconds();
            const auto start = Clock::now();
            while (msSince(start) < 10000.0) {
                game.runFrame();
            }
            state.SetIterationTime(msSince(start) / 1000.0);
            state.counters["percent_of_a_core"] =
                100.0 * (processCpuSeconds() - cpu) / (msSince(start) / 1000.0);
        }
    });
}
void BM_Player_IdleHomeScreen(benchmark::State& state) {
    idleFor10Seconds(state, {});
}
BENCHMARK(BM_Player_IdleHomeScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
void BM_Player_IdleOpenChat(benchmark::State& state) {
    idleFor10Seconds(state, chatScript());
}
BENCHMARK(BM_Player_IdleOpenChat)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// From making the player (SDL's video, the window, the engine and its services, the scene)
/// to its first frame shown, against the yardstick opening its window and showing a frame.
/// Each player start follows a yardstick start of its own, so that a change in the machine's
/// load during the run weighs on both sides of the ratio alike. A process start adds loading
/// the program and its libraries: `phonestory --frames 1 --stats` reports that whole time.
void BM_Player_StartToFirstFrame(benchmark::State& state) {
    withYardstick(state, [&] {
        double total = 0.0;
        double bareTotal = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            bareTotal += yardstickStartMs();
            player::PlayerOptions o = options();
            state.ResumeTiming();
            const auto start = Clock::now();
            auto game = std::make_unique<player::Player>(std::move(o), start);
            game->runFrame();
            total += msSince(start);
            state.PauseTiming();  // the shutdown is not start-up
            game.reset();
            state.ResumeTiming();
        }
        report(state, total, bareTotal / static_cast<double>(state.iterations()));
    });
}
BENCHMARK(BM_Player_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The frame that asks to quit: every component hears the quit, the store is saved (timed
/// apart and left out) and the player stops; the program then ends the process at once
/// (player/main.cpp), without closing SDL's audio device.
void BM_Player_QuitFrame(benchmark::State& state) {
    withYardstick(state, [&] {
        double total = 0.0;
        double save = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            auto game = std::make_unique<player::Player>(options(), Clock::now());
            game->runFrame();
            game->runFrame();
            state.ResumeTiming();
            game->engine().application().quit();
            game->runFrame();
            total += game->stats().quitMs;
            save += game->stats().saveMs;
            state.PauseTiming();
            game.reset();
            state.ResumeTiming();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["ms"] = total / n;
        state.counters["save_ms"] = save / n;
    });
}
BENCHMARK(BM_Player_QuitFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
