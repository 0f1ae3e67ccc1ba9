#include "Scripts/AudioScripts/MessageSounds.h"

#include "Scripts/SettingsPrefs.h"
#include "engine/core/SceneObject.h"

void MessageSounds::playSound() {
    if (musicSource.isMissing() || !clip || !object().activeSelf()) {
        return;
    }
    musicSource->setClip(clip);
    // The stored linear volume is the source volume as it is; the mixer's groups do the rest.
    musicSource->setVolume(SettingsPrefs::Instance()->sfxVolume());
    musicSource->setLoop(false);
    if (!musicSource->isPlaying()) {
        musicSource->play();
    }
}
