/*
 * Forwards playback calls to the AudioSystem under the id of a voice this object owns, where id 0
 * marks a moved-from object. Settings, playback and queries pass through voiceId(), so a
 * moved-from object throws before the system is reached. The clip is also held here, which lets
 * clip() answer without the system's lock.
 */
#include "engine/audio/AudioVoice.h"

#include <stdexcept>
#include <utility>

namespace engine {

AudioVoice::AudioVoice(AudioSystem& system) : system_(&system), voice_(system.createVoice({})) {}

AudioVoice::AudioVoice(const AudioVoice& other)
    : system_(other.system_),
      voice_(other.system_->createVoice(other.system_->voiceSettings(other.voiceId()))),
      clip_(other.clip_) {}

AudioVoice& AudioVoice::operator=(const AudioVoice& other) {
    if (this != &other) {
        // Copying first and moving the copy in means that a throw while the new voice is made
        // leaves this object with its old voice.
        AudioVoice copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : system_(other.system_),
      voice_(std::exchange(other.voice_, 0)),
      clip_(std::move(other.clip_)) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this != &other) {
        // The old voice must go back to the system it came from, so this runs before system_ is
        // replaced.
        if (voice_ != 0) {
            system_->destroyVoice(voice_);
        }
        system_ = other.system_;
        voice_ = std::exchange(other.voice_, 0);
        clip_ = std::move(other.clip_);
    }
    return *this;
}

AudioVoice::~AudioVoice() {
    if (voice_ != 0) {
        system_->destroyVoice(voice_);
    }
}

AudioSystem::VoiceId AudioVoice::voiceId() const {
    if (voice_ == 0) {
        throw std::logic_error("AudioVoice: the source was moved from");
    }
    return voice_;
}

void AudioVoice::setClip(std::shared_ptr<const AudioClip> clip) {
    // The system is told first: on a moved-from object voiceId() throws and clip_ stays as it was.
    system_->setClip(voiceId(), clip);
    clip_ = std::move(clip);
}

float AudioVoice::volume() const {
    return system_->voiceSettings(voiceId()).volume;
}
void AudioVoice::setVolume(float volume) {
    system_->setVolume(voiceId(), volume);
}
bool AudioVoice::loop() const {
    return system_->voiceSettings(voiceId()).loop;
}
void AudioVoice::setLoop(bool loop) {
    system_->setLoop(voiceId(), loop);
}

std::optional<AudioGroupId> AudioVoice::outputGroup() const {
    return system_->voiceSettings(voiceId()).group;
}

void AudioVoice::setOutputGroup(std::optional<AudioGroupId> group) {
    system_->setGroup(voiceId(), group);
}

void AudioVoice::play() {
    system_->play(voiceId());
}
void AudioVoice::pause() {
    system_->pause(voiceId());
}
void AudioVoice::unPause() {
    system_->unPause(voiceId());
}
void AudioVoice::stop() {
    system_->stop(voiceId());
}
bool AudioVoice::isPlaying() const {
    return system_->isPlaying(voiceId());
}
double AudioVoice::time() const {
    return system_->time(voiceId());
}

}  // namespace engine
