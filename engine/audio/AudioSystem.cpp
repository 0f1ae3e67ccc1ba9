/*
 * Keeps a table of voices and turns the playing ones into interleaved stereo. Control calls find a
 * voice by its id under the mutex and change only its state; the playhead then moves in update(),
 * by elapsed time, or in mix(), by the frames rendered. Both paths end in advance(), which wraps
 * or stops a voice at its clip's end. Positions are counted in frames of the clip, not of the
 * output, so each path converts with the clip's own sample rate.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {
// A voice id holds the slot index in its low 32 bits and the slot's generation above them: slot 3
// in generation 2 is 0x200000003.
constexpr int IndexBits = 32;
constexpr std::uint64_t IndexMask = (std::uint64_t{1} << IndexBits) - 1;
}  // namespace

AudioSystem::AudioSystem(Log& log, AudioSystemSettings settings)
    : log_(log), settings_(std::move(settings)), mixer_(settings_.groups) {
    // Both mix() and render() divide by the sample rate, so a zero must be refused before a device
    // can start pulling.
    if (settings_.sampleRate <= 0 || settings_.deviceBufferFrames <= 0) {
        throw std::invalid_argument("AudioSystem: sample rate and buffer size must be positive");
    }
    // Sized before the device opens, because mix() loops over this size and indexes it by a
    // voice's group id.
    groupGains_.resize(mixer_.groupCount());
    if (settings_.backend == AudioBackend::Device) {
        // Opened last: the device starts calling mix() at once.
        device_ = AudioDevice::open(*this, log_);
    }
}

AudioSystem::~AudioSystem() {
    // Stops the device's thread before the voices go.
    device_.reset();
}

bool AudioSystem::openDevice() {
    if (!device_) {
        device_ = AudioDevice::open(*this, log_);
    }
    return device_ != nullptr;
}

AudioBackend AudioSystem::backend() const {
    return device_ ? AudioBackend::Device : AudioBackend::Virtual;
}

std::size_t AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.alive; }));
}

void AudioSystem::update(double realNow) {
    std::lock_guard lock(mutex_);
    if (!lastUpdate_) {
        lastUpdate_ = realNow;
        return;
    }
    // lastUpdate_ keeps the latest time seen, so a step back is not counted twice: times 10, 9, 11
    // move voices by 0 and then 1 second.
    const double elapsed = std::max(0.0, realNow - *lastUpdate_);
    lastUpdate_ = std::max(*lastUpdate_, realNow);
    // Tested after lastUpdate_ is stored, so the time stays current while a device moves the
    // playheads.
    if (device_ || elapsed == 0.0) {
        return;
    }
    for (auto& v : voices_) {
        if (v.alive && v.state == VoiceState::Playing && v.clip) {
            // Seconds times the clip's rate gives clip frames: 0.5 s of a 44100 Hz clip is 22050.
            advance(v, elapsed * v.clip->sampleRate());
        }
    }
}

void AudioSystem::mix(std::span<float> out) {
    // render() adds to what is there, so the buffer has to start at zero.
    std::fill(out.begin(), out.end(), 0.0f);
    const std::span<float> frames = out.first(out.size() - out.size() % 2);
    std::lock_guard lock(mutex_);
    // Gains are read once per buffer, so voices of one group share the same value throughout it.
    for (std::size_t g = 0; g < groupGains_.size(); ++g) {
        groupGains_[g] = mixer_.gain(static_cast<AudioGroupId>(g));
    }
    for (auto& v : voices_) {
        if (!v.alive || v.state != VoiceState::Playing || !v.clip) {
            continue;
        }
        const float gain =
            v.volume * (v.group >= 0 ? groupGains_[static_cast<std::size_t>(v.group)] : 1.0f);
        // This path skips sample reads and decoding. The frame count is converted to the clip's
        // rate: 480 output frames at 48000 Hz move a 44100 Hz clip by 441.
        if (gain == 0.0f) {
            // Silent voices still move on, so they end on time.
            advance(v, static_cast<double>(frames.size() / 2) * v.clip->sampleRate() /
                           settings_.sampleRate);
        } else {
            render(v, gain, settings_.sampleRate, frames);
        }
    }
    // Clamped only after the voices are summed: 0.8 and 0.7 make 1.5, which becomes 1, while a
    // later negative voice could still have brought the sum back into range.
    for (float& s : frames) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
}

// Needs a voice with a clip. A looping voice keeps its overshoot: in a clip of 1000 frames, 990
// plus 30 gives 20. The length test keeps fmod from dividing by zero, which would leave NaN as the
// position.
void AudioSystem::advance(Voice& v, double frames) {
    const auto length = static_cast<double>(v.clip->frames());
    v.position += frames;
    if (v.position < length) {
        return;
    }
    if (v.loop && length > 0.0) {
        v.position = std::fmod(v.position, length);
    } else {
        v.state = VoiceState::Stopped;
        v.position = 0.0;
    }
}

void AudioSystem::render(Voice& v, float gain, int outputRate, std::span<float> out) {
    const AudioClip& clip = *v.clip;
    const std::size_t length = clip.frames();
    const float* samples = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    // setClip() leaves the old cursor in place, so a change of clip is noticed here by comparing
    // stream addresses. The cursor shares ownership of its stream, so that address cannot be
    // reused by another one while the cursor exists.
    if (clip.isStreamed() && (!v.cursor || v.cursor->encoded() != clip.encoded().get())) {
        v.cursor = std::make_unique<OggCursor>(clip.encoded(), clip.channels());
    }
    OggCursor* cursor = clip.isStreamed() ? v.cursor.get() : nullptr;
    // Frame `i` as left and right (a mono frame on both).
    auto frameAt = [&](std::size_t i, float* lr) {
        if (cursor != nullptr) {
            cursor->read(i, lr);
        } else if (stereo) {
            lr[0] = samples[2 * i];
            lr[1] = samples[2 * i + 1];
        } else {
            lr[0] = samples[i];
        }
        if (!stereo) {
            lr[1] = lr[0];
        }
    };
    // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output steps by 0.5.
    const double step = static_cast<double>(clip.sampleRate()) / outputRate;
    const auto end = static_cast<double>(length);
    double pos = v.position;
    const std::size_t outFrames = out.size() / 2;
    float* o = out.data();
    // Neighbouring output frames mostly interpolate between the same two source frames (a
    // clip's rate is rarely above the output's): each source frame is read once, not twice per
    // output frame, which for a streamed clip is a cursor read each.
    std::size_t atA = SIZE_MAX;
    // SIZE_MAX stands for "nothing loaded", which makes the first output frame of each call fill
    // both a and b.
    std::size_t atB = SIZE_MAX;
    float a[2];
    float b[2];
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Checked before the reads, so i0 stays below length. A voice that ends here leaves the
        // rest of the buffer as the other voices made it; a looping one keeps its fraction,
        // 1000.25 of 1000 becoming 0.25.
        if (pos >= end) {
            if (!v.loop || length == 0) {
                v.state = VoiceState::Stopped;
                v.position = 0.0;
                return;
            }
            pos = std::fmod(pos, end);
        }
        // Linear interpolation between neighbouring frames; the frame after the last is the
        // first again when looping, else the last one held.
        const auto i0 = static_cast<std::size_t>(pos);
        // With 1000 frames and pos 999.25, i0 is 999, t is 0.25, and i1 is 0 when looping or 999
        // when not.
        const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
        const auto t = static_cast<float>(pos - static_cast<double>(i0));
        // a must be updated before b: when pos crosses from 1.5 to 2.0, the new a is the old b,
        // which the next block then overwrites with frame 3.
        if (i0 != atA) {
            if (i0 == atB) {
                std::copy(b, b + 2, a);
            } else {
                frameAt(i0, a);
            }
            atA = i0;
        }
        if (i1 != atB) {
            if (i1 == atA) {
                std::copy(a, a + 2, b);
            } else {
                frameAt(i1, b);
            }
            atB = i1;
        }
        o[2 * i] += (a[0] + (b[0] - a[0]) * t) * gain;
        o[2 * i + 1] += (a[1] + (b[1] - a[1]) * t) * gain;
        pos += step;
    }
    v.position = pos;
    advance(v, 0.0);  // ends or wraps a voice that reached its clip's end on the last frame
}

AudioSystem::Voice& AudioSystem::voice(VoiceId id) {
    return const_cast<Voice&>(std::as_const(*this).voice(id));
}

// The caller must hold mutex_, and the reference is good only while it does, as createVoice() may
// reallocate the vector. The generation test rejects an id whose slot has since been given to
// another voice.
const AudioSystem::Voice& AudioSystem::voice(VoiceId id) const {
    const std::size_t index = id & IndexMask;
    const auto generation = static_cast<std::uint32_t>(id >> IndexBits);
    if (index >= voices_.size() || !voices_[index].alive ||
        voices_[index].generation != generation) {
        throw std::logic_error("AudioSystem: the voice does not exist (used after its source?)");
    }
    return voices_[index];
}

AudioSystem::VoiceId AudioSystem::createVoice(const VoiceSettings& settings) {
    // Checked before a slot is taken, so a throw leaves the voice table unchanged.
    if (settings.group) {
        mixer_.groupName(*settings.group);  // throws for a group of another mixer
    }
    std::lock_guard lock(mutex_);
    auto slot =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.alive; });
    if (slot == voices_.end()) {
        voices_.emplace_back();
        slot = voices_.end() - 1;
    }
    // Read before the slot is reset, since the reset would put it back to 0. A new slot's first
    // voice gets generation 1, so id 0 does not match it.
    const std::uint32_t generation = slot->generation + 1;
    *slot = Voice{};
    slot->generation = generation;
    slot->alive = true;
    slot->clip = settings.clip;
    slot->volume = std::clamp(settings.volume, 0.0f, 1.0f);
    slot->loop = settings.loop;
    slot->group = settings.group.value_or(-1);
    const auto index = static_cast<std::uint64_t>(slot - voices_.begin());
    return (std::uint64_t{generation} << IndexBits) | index;
}

void AudioSystem::destroyVoice(VoiceId id) {
    // Declared before the lock and therefore destroyed after it: if this was the last owner, the
    // clip is freed without holding up mix().
    std::shared_ptr<const AudioClip> released;
    std::lock_guard lock(mutex_);
    Voice& v = voice(id);
    v.alive = false;
    released = std::move(v.clip);
}

AudioSystem::VoiceSettings AudioSystem::voiceSettings(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice& v = voice(id);
    return {.clip = v.clip,
            .volume = v.volume,
            .loop = v.loop,
            .group = v.group >= 0 ? std::optional<AudioGroupId>(v.group) : std::nullopt};
}

void AudioSystem::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    Voice& v = voice(id);
    if (v.clip == clip) {
        return;
    }
    // A new clip cuts whatever the voice was playing.
    v.clip = std::move(clip);
    // The old position counts frames of the old clip and means nothing in the new one.
    v.state = VoiceState::Stopped;
    v.position = 0.0;
}

void AudioSystem::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    // std::clamp returns NaN unchanged, and one NaN volume would spoil the whole sum in mix().
    voice(id).volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    voice(id).loop = loop;
}

void AudioSystem::setGroup(VoiceId id, std::optional<AudioGroupId> group) {
    if (group) {
        mixer_.groupName(*group);
    }
    std::lock_guard lock(mutex_);
    voice(id).group = group.value_or(-1);
}

void AudioSystem::play(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice& v = voice(id);
    v.position = 0.0;
    // An empty clip does not enter Playing, so isPlaying() is false right after the call.
    v.state = v.clip && v.clip->frames() > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void AudioSystem::pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice& v = voice(id);
    if (v.state == VoiceState::Playing) {
        v.state = VoiceState::Paused;
    }
}

void AudioSystem::unPause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice& v = voice(id);
    if (v.state == VoiceState::Paused) {
        v.state = VoiceState::Playing;
    }
}

void AudioSystem::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice& v = voice(id);
    v.state = VoiceState::Stopped;
    v.position = 0.0;
}

bool AudioSystem::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return voice(id).state == VoiceState::Playing;
}

double AudioSystem::time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice& v = voice(id);
    // Uses the clip's rate, as position is in clip frames: 22050 at 44100 Hz is 0.5 s. With a
    // device it moves in steps of one buffer, because mix() holds the lock throughout.
    return v.clip ? v.position / v.clip->sampleRate() : 0.0;
}

}  // namespace engine
