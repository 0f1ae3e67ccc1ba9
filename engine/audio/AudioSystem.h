#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggCursor.h"
#include "engine/core/Log.h"

namespace engine {

class AudioDevice;
class AudioVoice;

/// Where the playheads get their time from.
enum class AudioBackend {
    /// No sound: update() moves every playing voice forward by the real time passed. Tests
    /// and headless runs use it.
    Virtual,
    /// SDL's audio device pulls mixed samples on its own thread; playheads move by the
    /// samples it has taken, and update() moves nothing.
    Device,
};

struct AudioSystemSettings {
    AudioBackend backend = AudioBackend::Virtual;
    /// Output frames per second of mix() and of the device.
    int sampleRate = 48000;
    /// Frames per device buffer: the device's latency and the length of one mix under the lock.
    int deviceBufferFrames = 1024;
    /// SDL audio driver to ask for ("dummy", "disk", "pulseaudio", ...); empty lets SDL choose.
    /// Takes effect only when this opens SDL's audio first; SDL_AUDIODRIVER in the
    /// environment wins over it.
    std::string deviceDriver = {};
    std::vector<AudioGroupSettings> groups = defaultAudioGroups();
};

/// The engine's sound service: the mixer, every source's voice (its playback state) and the
/// backend. One per engine run; it must outlive the AudioVoice objects made on it.
///
/// Threads: everything but mix() is called on the main thread. mix() runs on the device's
/// thread when the device backend is on. Voices are guarded by one mutex, held by mix() for
/// one device buffer (well under a millisecond) and by the other calls for a few lookups.
class AudioSystem {
public:
    /// With AudioBackend::Device, a device that cannot be opened logs an error and the system
    /// runs on the virtual backend instead: the game goes on without sound.
    explicit AudioSystem(Log& log, AudioSystemSettings settings = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    /// The backend actually running (Virtual after a failed device open).
    AudioBackend backend() const;
    /// Opens the device backend now when none is open, whatever the settings' backend: a
    /// player may start on the virtual backend and open the device once its first frame is
    /// shown, as nothing on that frame needs sound. From then on the device pulls mix() and
    /// voices play on from where the virtual backend's playheads were. False when no device
    /// opens (logged as the device open logs it). Main thread only.
    bool openDevice();
    int sampleRate() const { return settings_.sampleRate; }
    const AudioSystemSettings& settings() const { return settings_; }

    /// Called once per frame with the real time in seconds (a monotonic clock). On the
    /// virtual backend, each playing voice moves forward by the time since the previous call;
    /// the first call only sets the starting point. Times that go backwards count as 0.
    void update(double realNow);

    /// Renders the next `out.size() / 2` frames of interleaved stereo at sampleRate(),
    /// overwriting `out` (an odd size leaves the last value 0), and moves each playing voice
    /// forward by those frames. This is the device's mixing function; tests and benchmarks
    /// call it directly on the virtual backend (then they should not call update() too).
    /// Output is clamped to [-1, 1].
    void mix(std::span<float> out);

    /// Voices that exist (one per live AudioVoice); for tests.
    std::size_t voiceCount() const;

private:
    friend class AudioVoice;
    using VoiceId = std::uint64_t;
    enum class VoiceState { Stopped, Playing, Paused };
    struct Voice {
        std::uint32_t generation = 0;
        bool alive = false;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        AudioGroupId group = -1;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0;  // frames into the clip
        /// Decodes a streamed clip as it plays; made at its first mix.
        std::unique_ptr<OggCursor> cursor;
    };
    struct VoiceSettings {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        std::optional<AudioGroupId> group;
    };

    // The voice interface of AudioVoice; every call takes the lock.
    VoiceId createVoice(const VoiceSettings& settings);
    void destroyVoice(VoiceId id);
    VoiceSettings voiceSettings(VoiceId id) const;
    void setClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    void setVolume(VoiceId id, float volume);
    void setLoop(VoiceId id, bool loop);
    void setGroup(VoiceId id, std::optional<AudioGroupId> group);
    void play(VoiceId id);
    void pause(VoiceId id);
    void unPause(VoiceId id);
    void stop(VoiceId id);
    bool isPlaying(VoiceId id) const;
    double time(VoiceId id) const;

    Voice& voice(VoiceId id);
    const Voice& voice(VoiceId id) const;
    static void advance(Voice& voice, double frames);
    static void render(Voice& voice, float gain, int outputRate, std::span<float> out);

    Log& log_;
    AudioSystemSettings settings_;
    AudioMixer mixer_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> groupGains_;  // scratch of mix(), under the lock
    std::optional<double> lastUpdate_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
