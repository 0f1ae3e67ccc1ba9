#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"

namespace engine {

/// A scene component that plays one clip at a time through the engine's AudioSystem
/// service. Its settings (clip, volume, loop, mixer group) can be set before the object is
/// part of a running scene; the voice is made on first use and lives as long as the
/// component. A copy of the component copies the settings and starts stopped.
///
/// Using it to play needs the AudioSystem service; without one, play() throws
/// NullReferenceError (the engine logs it).
class AudioSource : public Component {
    PHONESTORY_COMPONENT(AudioSource)
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Another clip (or none) stops the source; the clip it has changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    /// Linear volume in [0, 1], clamped; takes effect at once.
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    /// The mixer group whose volumes scale this source, or none to bypass the mixer.
    std::optional<AudioGroupId> outputGroup() const { return group_; }
    void setOutputGroup(std::optional<AudioGroupId> group);

    /// Starts the clip from its beginning.
    void play();
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const;
    /// Playhead in seconds: held while paused, 0 when stopped or ended.
    double time() const;

    void onDestroy() override { voice_->reset(); }

private:
    AudioVoice& voice();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    std::optional<AudioGroupId> group_;
    /// A copy starts stopped: it makes a voice of its own on first use.
    NotCopied<std::optional<AudioVoice>> voice_;
};

}  // namespace engine
