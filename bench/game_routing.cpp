// Routing one alert over 1,000 contacts in 10 roots, and building one slot summary.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "SaveSlots/SaveHelper.h"
#include "Scripts/AlertClickRouter.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"

namespace {

// Holds the phone-like scene both benchmarks use. The button listeners capture this, so a World
// must stay at the address where it was built.
struct World {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "phonestory-bench-routing";
    engine::Engine engine;
    AlertClickRouter* router = nullptr;
    SaveHelper* saveHelper = nullptr;
    int clicks = 0;

    World() {
        engine::RuntimeSettings settings;
        // The runtime gets its own data directory, which the destructor removes, and a fixed
        // culture, so results do not hang on the machine's locale.
        settings.dataDirectory = dir;
        settings.culture = engine::Culture("en-US");
        engine::installRuntime(engine, std::move(settings));
        auto& canvas = engine::ui::makeCanvas(engine);
        auto& banner = engine::ui::makePanel(canvas, {.name = "Banner"}).object();
        router = &banner.addComponent<AlertClickRouter>();
        for (int r = 0; r < 10; ++r) {
            auto& root =
                engine::ui::makePanel(canvas, {.name = "Contacts " + std::to_string(r)}).object();
            router->contactRoots.emplace_back(root);
            for (int c = 0; c < 100; ++c) {
                // Names run from Contact0_Chat to Contact999_Chat; root 7 and button 42 give
                // Contact742_Chat, the first contact named in the routed text.
                auto& b = engine::ui::makeButton(
                    root, {.name = "Contact" + std::to_string(r * 100 + c) + "_Chat"});
                b.onClick.addListener([this] { ++clicks; });
            }
        }
        saveHelper = &engine.createObject("Save Helper").addComponent<SaveHelper>();
        // One frame runs before timing, so start-up work of the new components stays out of the
        // loops.
        engine.step(0.016);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_RouteAlertOverThousandContacts(benchmark::State& state) {
    World world;
    // The text names two existing contacts, and shorter names such as Contact7 and Contact74 are
    // also contained in it.
    const std::string text = "New message from Contact742 about Contact17";
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.router->Route(text));
    }
    // This is the total over the run, not clicks per iteration.
    state.counters["clicks"] = world.clicks;
}
BENCHMARK(BM_RouteAlertOverThousandContacts)->Unit(benchmark::kMicrosecond);

void BM_BuildSlotSummary(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.saveHelper->GetCurrentSummary(3));
    }
}
BENCHMARK(BM_BuildSlotSummary)->Unit(benchmark::kMicrosecond);

}  // namespace
