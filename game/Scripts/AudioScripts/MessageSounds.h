#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

/// Plays a short effect at the stored effects volume whenever its object becomes enabled.
class MessageSounds : public engine::Component {
    PHONESTORY_COMPONENT(MessageSounds)
public:
    engine::Ref<engine::AudioSource> musicSource;
    std::shared_ptr<const engine::AudioClip> clip;

    /// Sets the source's clip, its volume to the stored effects volume and looping off, then
    /// starts it unless it is playing already. Does nothing without a source or clip, or
    /// while the object's own active flag is off.
    void playSound();

    void onEnable() override { playSound(); }
};
