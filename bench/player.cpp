// Player speed: one frame of the sample scene (engine frame and drawing with SDL's software
// renderer at 540 × 960), and start-up to the first frame on the screen.
// Goals on the development machine: a frame under 2 ms, the first frame within 150 ms of start.
//
// The drawing benchmark needs no display. The window benchmarks need one (run them under
// tests/player/with-xvfb.sh); without a display they report an error and are skipped.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "content/sample/SampleScene.h"
#include "player/Player.h"
#include "player/SdlHandles.h"
#include "player/UiRenderer.h"

namespace {

std::filesystem::path contentDirectory() {
    const char* dir = std::getenv("PHONESTORY_SOURCE_DIR");
    return (dir ? std::filesystem::path(dir) : std::filesystem::current_path()) / "content";
}

/// The sample scene drawn into memory: the engine frame and the drawing, flushed to pixels.
void BM_SampleSceneFrameInMemory(benchmark::State& state) {
    player::SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    {
        engine::Engine engine;
        engine.application().setScreenSize(540, 960);
        engine::FontLibrary fonts(engine.log(), engine::FontFiles::standard(contentDirectory()));
        player::UiRenderer ui(renderer, fonts, engine.log(), contentDirectory());
        engine.registerScene(content::SampleSceneName, content::buildSampleScene);
        engine.loadScene(content::SampleSceneName);
        engine.step(1.0 / 60);
        ui.draw(engine);
        for (auto _ : state) {
            engine.step(1.0 / 60);
            ui.draw(engine);
            SDL_RenderFlush(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
}
BENCHMARK(BM_SampleSceneFrameInMemory)->Unit(benchmark::kMicrosecond);

player::PlayerOptions windowOptions() {
    player::PlayerOptions options;
    options.window = player::WindowSize{540, 960};
    options.audioDriver = "dummy";
    options.echoLog = false;
    options.dataDirectory = std::filesystem::temp_directory_path() / "phonestory-bench-player";
    return options;
}

/// Whole frames of the player on a window: events, engine frame, drawing and present.
void BM_SampleSceneFrameOnWindow(benchmark::State& state) {
    try {
        player::Player game(windowOptions(), std::chrono::steady_clock::now());
        game.engine().application().setTargetFrameRate(1000000);  // no cap worth the name
        game.runFrame();
        game.runFrame();
        for (auto _ : state) {
            game.runFrame();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SampleSceneFrameOnWindow)->Unit(benchmark::kMicrosecond);

/// From making the player (SDL's video, the window, the engine and its services, the scene)
/// to its first frame presented. A process start adds the loading of the program and its
/// libraries: `phonestory --frames 1 --stats` reports that whole time.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        try {
            player::Player game(windowOptions(), std::chrono::steady_clock::now());
            game.runFrame();
            state.PauseTiming();  // the shutdown is not start-up
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
