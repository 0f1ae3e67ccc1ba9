// Pointer dispatch over a canvas of 1,000 graphics: ten lists of a hundred rows, each row an
// image with a button. Goal: under 50 µs per pointer event (a hit test from the topmost graphic
// down, then delivery). A mouse move is one event, a tap two (down and up, with the click);
// the miss is the bare hit test where no graphic lies, so every graphic is tested.

#include <benchmark/benchmark.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"

namespace {

using namespace engine::ui;

struct Scene {
    engine::Engine engine;
    Canvas* canvas = nullptr;
    int clicks = 0;

    Scene() {
        engine.application().setScreenSize(1080, 1920);
        canvas = &makeCanvas(engine, {.referenceResolution = {540, 960}});
        for (int list = 0; list < 10; ++list) {
            auto& panel = makePanel(*canvas, {.name = "List", .stretch = true});
            for (int row = 0; row < 100; ++row) {
                // Rows overlap, so the point under test lies under many graphics.
                auto& button = makeButton(panel, {.name = "Row",
                                                  .anchoredPosition = {0.0f, row * 2.0f - 100},
                                                  .size = Vec2{400, 60}});
                button.onClick.addListener([this] { ++clicks; });
            }
        }
        engine.step(0.016);
    }
};

void BM_PointerMoveOver1000Graphics(benchmark::State& state) {
    Scene scene;
    auto& events = EventSystem::of(scene.engine);
    float x = 500.0f;
    for (auto _ : state) {
        x = x == 500.0f ? 520.0f : 500.0f;  // stays over the same rows
        events.pointerMove(EventSystem::MousePointerId, {x, 960.0f});
        events.process();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveOver1000Graphics)->Unit(benchmark::kMicrosecond);

void BM_TapOver1000Graphics(benchmark::State& state) {
    Scene scene;
    auto& events = EventSystem::of(scene.engine);
    for (auto _ : state) {
        events.pointerDown(0, PointerButton::Primary, {540.0f, 960.0f});
        events.pointerUp(0, PointerButton::Primary, {540.0f, 960.0f});
        events.process();
    }
    if (scene.clicks != static_cast<int>(state.iterations())) {
        state.SkipWithError("a tap did not click");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TapOver1000Graphics)->Unit(benchmark::kMicrosecond);

void BM_HitTestMissOver1000Graphics(benchmark::State& state) {
    Scene scene;
    auto& events = EventSystem::of(scene.engine);
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.raycast({10.0f, 10.0f}));
    }
}
BENCHMARK(BM_HitTestMissOver1000Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace
