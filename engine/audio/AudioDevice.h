#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

class AudioSystem;

/// The device backend: SDL's default output device, 32-bit float stereo at the system's
/// sample rate, pulling AudioSystem::mix() on SDL's audio thread. Made by AudioSystem with
/// AudioBackend::Device; owned by it and closed before its voices go.
class AudioDevice {
public:
    /// Initialises SDL's audio (shared with other SDL users; counted by SDL), opens the device
    /// and starts it. Returns null when that fails, after an error when SDL's audio cannot
    /// start or a warning when no device opens (the game then plays in silence).
    static std::unique_ptr<AudioDevice> open(AudioSystem& system, Log& log);
    /// Stops the callbacks (waiting for one in progress) and closes the device.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The SDL driver in use, e.g. "pulseaudio", "dummy", "disk".
    const std::string& driver() const { return driver_; }

private:
    AudioDevice(std::uint32_t id, std::string driver) : id_(id), driver_(std::move(driver)) {}
    std::uint32_t id_;
    std::string driver_;
};

}  // namespace engine
