/*
 * Connects an AudioSystem to SDL's output device: open() starts SDL's audio and the device, after
 * which SDL's audio thread calls pull(), which has the system mix straight into SDL's buffer. The
 * AudioSystem must outlive the device, since the callback holds a bare pointer to it.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <span>

#include <fmt/core.h>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

// SDL counts in bytes and mix() in floats: 1024 stereo frames arrive as 8192 bytes and become 2048
// floats.
void pull(void* user, Uint8* stream, int bytes) {
    auto* system = static_cast<AudioSystem*>(user);
    system->mix(std::span<float>(reinterpret_cast<float*>(stream),
                                 static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(AudioSystem& system, Log& log) {
    const AudioSystemSettings& settings = system.settings();
    // The hint has to be set before the subsystem starts, because SDL chooses its driver then.
    if (!settings.deviceDriver.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.deviceDriver.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.error(fmt::format("Cannot start audio: {}", SDL_GetError()), "audio device");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(settings.deviceBufferFrames);
    want.callback = &pull;
    want.userdata = &system;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so mix() always
    // renders float stereo at our rate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Gives back the count taken by SDL_InitSubSystem, as no AudioDevice exists whose destructor
    // would.
    if (id == 0) {
        // A machine without sound plays on in silence: worth a note, not an error.
        log.warning(fmt::format("Cannot open the audio device: {}", SDL_GetError()),
                    "audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<AudioDevice> device(new AudioDevice(id, driver ? driver : ""));
    log.info(fmt::format("Audio device open: {} Hz, {} frames per buffer, driver {}", have.freq,
                         have.samples, device->driver()),
             "audio device");
    // SDL opens devices paused, so callbacks begin here.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // The device closes first, which ends the callbacks, and then the subsystem count from open()
    // is released.
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
