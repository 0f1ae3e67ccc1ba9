#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/android/Device.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/culture/CultureContext.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/KeyValueStore.h"

namespace gametest {

/// A temporary data directory that goes away with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// An engine run with every standard service: a preference store in a fresh directory, the
/// en-US culture on a manual local clock (2025-03-07 14:05:09), virtual audio and an Android
/// phone at API level 30. Tests build their scene with `scene(...)` and step frames.
class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(engine::android::DeviceSettings android = {});

    engine::KeyValueStore& store() { return engine.service<engine::KeyValueStore>(); }
    engine::ManualLocalClock& localClock() { return *clock; }
    engine::android::Device& device() { return engine.service<engine::android::Device>(); }
    engine::AudioSystem& audio() { return engine.service<engine::AudioSystem>(); }
    engine::Log& log() { return engine.log(); }

    /// Loads a scene made by `build` (hooks run after it returns).
    void scene(const std::string& name, engine::SceneBuilder build);
    /// Frames of 1/60 s for `seconds`.
    void run(double seconds) { engine.advance(seconds, 1.0 / 60.0); }
    void frame() { engine.step(1.0 / 60.0); }

    TempDir dir;
    engine::ManualLocalClock* clock = nullptr;
    engine::Engine engine;
};

}  // namespace gametest
