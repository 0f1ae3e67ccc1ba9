/*
 * Keeps the source's settings in the component and mirrors them to an AudioVoice that does the
 * playing. Setters store the value first and pass it on if a voice exists; play() creates the
 * voice when needed, and the other controls do nothing without one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

// A new voice receives the stored settings here, so a setting added to the component must be
// applied here as well as in its setter.
AudioVoice& AudioSource::voice() {
    if (!voice_.get()) {
        voice_.get().emplace(engine().service<AudioSystem>());
        voice_.get()->setClip(clip_);
        voice_.get()->setVolume(volume_);
        voice_.get()->setLoop(loop_);
        voice_.get()->setOutputGroup(group_);
    }
    return *voice_.get();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // From here on use `clip_`, as the parameter has been moved from.
    clip_ = std::move(clip);
    if (voice_.get()) {
        voice_.get()->setClip(clip_);
    }
}

// The negated comparison also turns NaN into 0; 1.5 becomes 1 and 0.4 stays.
void AudioSource::setVolume(float volume) {
    // The voice clamps; keep what it will use so reads agree with what is heard.
    volume_ = !(volume > 0.0f) ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    if (voice_.get()) {
        voice_.get()->setVolume(volume_);
    }
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_.get()) {
        voice_.get()->setLoop(loop);
    }
}

void AudioSource::setOutputGroup(std::optional<AudioGroupId> group) {
    group_ = group;
    if (voice_.get()) {
        voice_.get()->setOutputGroup(group);
    }
}

void AudioSource::play() {
    voice().play();
}

void AudioSource::pause() {
    if (voice_.get()) {
        voice_.get()->pause();
    }
}

void AudioSource::unPause() {
    if (voice_.get()) {
        voice_.get()->unPause();
    }
}

void AudioSource::stop() {
    if (voice_.get()) {
        voice_.get()->stop();
    }
}

bool AudioSource::isPlaying() const {
    return voice_.get() && voice_.get()->isPlaying();
}

double AudioSource::time() const {
    return voice_.get() ? voice_.get()->time() : 0.0;
}

}  // namespace engine
