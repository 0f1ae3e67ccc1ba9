/*
 * Sets up the temporary data directory and the engine with fixed culture and clock that game tests
 * run on.
 */
#include "GameFixture.h"

#include <random>

namespace gametest {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("phonestory-game-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GameFixture::GameFixture(engine::android::DeviceSettings android) {
    auto manual =
        std::make_unique<engine::ManualLocalClock>(engine::DateTime(2025, 3, 7, 14, 5, 9));
    // Taken before the move below hands over ownership; the fixture only borrows the clock.
    clock = manual.get();
    engine::RuntimeSettings settings;
    settings.dataDirectory = dir.path();
    settings.culture = engine::Culture("en-US");
    settings.localClock = std::move(manual);
    settings.android = std::move(android);
    engine::installRuntime(engine, std::move(settings));
}

void GameFixture::scene(const std::string& name, engine::SceneBuilder build) {
    engine.registerScene(name, std::move(build));
    engine.loadScene(name);
}

}  // namespace gametest
