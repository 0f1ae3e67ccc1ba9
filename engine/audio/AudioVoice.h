#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

/// One voice of the audio system: a player of one clip at a time. Scenes use the AudioSource
/// component, which owns one; this is the part that needs no scene object.
/// Its settings start as a fresh component's: no clip,
/// volume 1, no looping, no mixer group (the sound bypasses the mixer).
///
/// The playback state lives in the AudioSystem as a voice that this object owns. A copy gets
/// its own voice with the same clip, volume, loop and group, stopped. A moved-from source has
/// no voice; using it throws std::logic_error. Destroying a source stops its sound. The
/// AudioSystem must outlive its sources. Main thread only.
class AudioVoice {
public:
    explicit AudioVoice(AudioSystem& system);
    AudioVoice(const AudioVoice& other);
    AudioVoice& operator=(const AudioVoice& other);
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;
    ~AudioVoice();

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Setting another clip (or none) stops the source; setting the clip it has changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);

    /// Linear volume in [0, 1]; values outside are clamped, NaN counts as 0. Takes effect at
    /// once, also on a sound that is playing.
    float volume() const;
    void setVolume(float volume);

    /// When on, the clip starts over at its end instead of ending. Takes effect at once.
    bool loop() const;
    void setLoop(bool loop);

    /// The mixer group whose volumes scale this source, or none to bypass the mixer.
    /// Throws std::out_of_range for an id that is not a group of the system's mixer.
    std::optional<AudioGroupId> outputGroup() const;
    void setOutputGroup(std::optional<AudioGroupId> group);

    /// Starts the clip from its beginning, also when it was playing or paused. Without a clip
    /// (or with an empty one) nothing plays.
    void play();
    /// Holds the playhead where it is. Only a playing source pauses.
    void pause();
    /// Goes on from where pause() held it. Only a paused source resumes.
    void unPause();
    /// Ends playback and puts the playhead back to 0; also clears a pause.
    void stop();
    /// True while the clip sounds: false when stopped, paused, or after a clip without looping
    /// has reached its end.
    bool isPlaying() const;
    /// Playhead in seconds from the clip's start: held while paused, 0 when stopped or ended.
    double time() const;

private:
    AudioSystem::VoiceId voiceId() const;

    AudioSystem* system_;
    AudioSystem::VoiceId voice_ = 0;
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine
