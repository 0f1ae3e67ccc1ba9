#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/android/Device.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/culture/Culture.h"
#include "engine/culture/LocalClock.h"

namespace engine {

/// What an engine run is given besides the scenes: where the preference store lives, the
/// culture and local clock, the audio backend and the Android profile.
struct RuntimeSettings {
    /// The directory of the preference file ("preferences.json"), made when missing.
    std::filesystem::path dataDirectory;
    /// The current culture; the environment's when empty.
    std::optional<Culture> culture;
    /// The local clock; the system's when null.
    std::unique_ptr<LocalClock> localClock;
    AudioSystemSettings audio;
    android::DeviceSettings android;
};

/// Adds the standard services to an engine and hooks the per-frame ones into its frame:
/// KeyValueStore, the SaveSystem over it, CultureContext, AudioSystem (advanced with the engine's real time at each
/// frame's input step), android::Device and android::Bridge. Call once, before the first
/// scene loads. The services live as long as the engine.
void installRuntime(Engine& engine, RuntimeSettings settings);

}  // namespace engine
