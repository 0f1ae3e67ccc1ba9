// Peak memory of the player with every story scene and all of their pictures shown: each
// scene loaded in turn, each picture full screen for a frame, each scene's gallery as a grid
// of thumbnails. A program of its own, so that its peak is this measurement's alone.
//
// Goal: peak resident memory <= 48 MiB (counter "peak_MiB").
//
// Pictures the scenes register under "Sprite Assets" are shown; the picture files under
// content/pictures that no scene registered yet are registered as the layout names them.
// Needs a display: run under tests/player/with-xvfb.sh.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "content/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "player/Player.h"

#ifndef PHONESTORY_SOURCE_DIR
#define PHONESTORY_SOURCE_DIR "."
#endif

namespace {

namespace ui = engine::ui;

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// Registers the picture files of content/pictures that no sprite of the same path and name
/// stands for yet: "<Scene>/<Folder>/<name>.jpg" under "Sprite Assets/<Scene>/<Folder>".
void registerPictureFiles(engine::Engine& engine) {
    const std::filesystem::path root =
        std::filesystem::path(PHONESTORY_SOURCE_DIR) / "content" / "pictures";
    std::error_code ec;
    auto& resources = ui::Resources::of(engine);
    for (const auto& file : std::filesystem::recursive_directory_iterator(root, ec)) {
        const auto ext = file.path().extension();
        if (!file.is_regular_file() || (ext != ".jpg" && ext != ".png")) {
            continue;
        }
        const auto relative = std::filesystem::relative(file.path().parent_path(), root);
        const std::string path = "Sprite Assets/" + relative.generic_string();
        if (!resources.findSprite(path, file.path().stem().string())) {
            ui::addSpriteFile(resources, path, file.path(), engine.log());
        }
    }
}

void BM_PeakMemory_AllScenesAndPictures(benchmark::State& state) {
    for (auto _ : state) {
        try {
            player::PlayerOptions options;
            options.window = player::WindowSize{540, 960};
            options.audioDriver = "dummy";
            options.echoLog = false;
            options.dataDirectory =
                std::filesystem::temp_directory_path() / "phonestory-bench-memory";
            std::filesystem::remove_all(options.dataDirectory);
            player::Player game(std::move(options), std::chrono::steady_clock::now());
            engine::Engine& e = game.engine();
            game.engine().application().setTargetFrameRate(1000000);
            const std::vector<std::string> scenes = content::registerScenes(e);
            std::size_t pictures = 0;
            for (const std::string& scene : scenes) {
                e.loadScene(scene);
                for (int i = 0; i < 30; ++i) {
                    game.runFrame();
                }
                if (scene == scenes.front()) {
                    state.counters["before_pictures_MiB"] = peakMiB();
                }
                registerPictureFiles(e);
                // A viewer over the scene: each picture full screen, then a grid of all.
                ui::Canvas& top = ui::makeCanvas(e, {.name = "Bench Viewer", .sortOrder = 1000});
                ui::Image& full = ui::makeImage(top, {.stretch = true, .raycastTarget = false});
                full.preserveAspect = true;
                const auto sprites = ui::Resources::of(e).loadAllSprites("Sprite Assets");
                for (const auto& sprite : sprites) {
                    full.sprite = sprite;
                    game.runFrame();
                }
                full.object().setActive(false);
                for (std::size_t i = 0; i < sprites.size(); ++i) {
                    ui::Image& cell = ui::makeImage(
                        top, {.anchoredPosition = {-180.0f + 120.0f * static_cast<float>(i % 4),
                                                   380.0f - 150.0f * static_cast<float>(i / 4)},
                              .size = ui::Vec2{110, 140},
                              .sprite = sprites[i],
                              .raycastTarget = false});
                    cell.preserveAspect = true;
                }
                game.runFrame();
                game.runFrame();
                pictures = std::max(pictures, sprites.size());
            }
            state.counters["scenes"] = static_cast<double>(scenes.size());
            state.counters["pictures"] = static_cast<double>(pictures);
            state.counters["cached_MiB"] =
                static_cast<double>(game.renderer().textures().bytes()) / (1024.0 * 1024.0);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.counters["peak_MiB"] = peakMiB();
    }
}
BENCHMARK(BM_PeakMemory_AllScenesAndPictures)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
