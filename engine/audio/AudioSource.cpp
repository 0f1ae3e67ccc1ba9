/*
 * Keeps a source's settings in the component and mirrors them to a voice once there is one. Only
 * play() creates the voice; the setters store first and forward if it exists, and the other calls
 * do nothing or report a stopped source without it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

// The voice is left out on purpose, so the copy makes its own at its first play().
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      group_(other.group_) {}

// A new voice knows none of the settings made so far, so all four are handed over before it is
// used.
AudioVoice& AudioSource::voice() {
    if (!voice_) {
        voice_.emplace(engine().service<AudioSystem>());
        voice_->setClip(clip_);
        voice_->setVolume(volume_);
        voice_->setLoop(loop_);
        voice_->setOutputGroup(group_);
    }
    return *voice_;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    if (voice_) {
        voice_->setClip(clip_);
    }
}

void AudioSource::setVolume(float volume) {
    // The voice clamps; keep what it will use so reads agree with what is heard.
    volume_ = !(volume > 0.0f) ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    if (voice_) {
        voice_->setVolume(volume_);
    }
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) {
        voice_->setLoop(loop);
    }
}

void AudioSource::setOutputGroup(std::optional<AudioGroupId> group) {
    group_ = group;
    if (voice_) {
        voice_->setOutputGroup(group);
    }
}

void AudioSource::play() {
    voice().play();
}

void AudioSource::pause() {
    if (voice_) {
        voice_->pause();
    }
}

void AudioSource::unPause() {
    if (voice_) {
        voice_->unPause();
    }
}

void AudioSource::stop() {
    if (voice_) {
        voice_->stop();
    }
}

bool AudioSource::isPlaying() const {
    return voice_ && voice_->isPlaying();
}

double AudioSource::time() const {
    return voice_ ? voice_->time() : 0.0;
}

}  // namespace engine
