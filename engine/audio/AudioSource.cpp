#include "engine/audio/AudioSource.h"

#include <stdexcept>
#include <utility>

namespace engine {

AudioSource::AudioSource(AudioSystem& system) : system_(&system), voice_(system.createVoice({})) {}

AudioSource::AudioSource(const AudioSource& other)
    : system_(other.system_),
      voice_(other.system_->createVoice(other.system_->voiceSettings(other.voiceId()))),
      clip_(other.clip_) {}

AudioSource& AudioSource::operator=(const AudioSource& other) {
    if (this != &other) {
        AudioSource copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AudioSource::AudioSource(AudioSource&& other) noexcept
    : system_(other.system_),
      voice_(std::exchange(other.voice_, 0)),
      clip_(std::move(other.clip_)) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this != &other) {
        if (voice_ != 0) {
            system_->destroyVoice(voice_);
        }
        system_ = other.system_;
        voice_ = std::exchange(other.voice_, 0);
        clip_ = std::move(other.clip_);
    }
    return *this;
}

AudioSource::~AudioSource() {
    if (voice_ != 0) {
        system_->destroyVoice(voice_);
    }
}

AudioSystem::VoiceId AudioSource::voiceId() const {
    if (voice_ == 0) {
        throw std::logic_error("AudioSource: the source was moved from");
    }
    return voice_;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    system_->setClip(voiceId(), clip);
    clip_ = std::move(clip);
}

float AudioSource::volume() const {
    return system_->voiceSettings(voiceId()).volume;
}
void AudioSource::setVolume(float volume) {
    system_->setVolume(voiceId(), volume);
}
bool AudioSource::loop() const {
    return system_->voiceSettings(voiceId()).loop;
}
void AudioSource::setLoop(bool loop) {
    system_->setLoop(voiceId(), loop);
}

std::optional<AudioGroupId> AudioSource::outputGroup() const {
    return system_->voiceSettings(voiceId()).group;
}

void AudioSource::setOutputGroup(std::optional<AudioGroupId> group) {
    system_->setGroup(voiceId(), group);
}

void AudioSource::play() {
    system_->play(voiceId());
}
void AudioSource::pause() {
    system_->pause(voiceId());
}
void AudioSource::unPause() {
    system_->unPause(voiceId());
}
void AudioSource::stop() {
    system_->stop(voiceId());
}
bool AudioSource::isPlaying() const {
    return system_->isPlaying(voiceId());
}
double AudioSource::time() const {
    return system_->time(voiceId());
}

}  // namespace engine
