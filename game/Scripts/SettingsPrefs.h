#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class KeyValueStore;
}

/// The one shared access point to the player's stored settings. The first SettingsPrefs to
/// come to life becomes `Instance()` and survives every later scene load; every later copy
/// destroys its own object (at the end of that frame), so the first one's field values stay
/// in force for the whole run.
///
/// The accessors read the preference store with a default and never clamp or validate:
/// each reader clamps as it needs. A stored float that is NaN reads as the default, with a
/// warning: no clamp would keep it out.
class SettingsPrefs : public engine::Component {
    PHONESTORY_COMPONENT(SettingsPrefs)
public:
    /// The shared instance; missing before any SettingsPrefs has come to life (or once its
    /// object is gone). Using it then throws NullReferenceError.
    static engine::Ref<SettingsPrefs>& Instance();

    float defaultMasterVolume = 1.0f;
    float defaultMusicVolume = 1.0f;
    float defaultSFXVolume = 1.0f;
    /// Typewriter characters per second at text-speed positions 0 and 1
    /// ("Min max for message speed").
    float minTypeWriterValue = 5.0f;
    float maxTypeWriterValue = 100.0f;
    int defaultIndexLocal = 0;

    /// Stored "MasterVolume", "MusicVolume", "SfxVolume", else the matching default.
    float masterVolume() const;
    float musicVolume() const;
    float sfxVolume() const;
    /// Store the volume without flushing.
    void setMasterVolume(float value);
    void setMusicVolume(float value);
    void setSfxVolume(float value);

    /// Stored "CharacterSpeed", else `defaultKey`.
    float characterSpeed(float defaultKey) const;
    /// Stored "scale", else `defaultKey`.
    float canvasScale(float defaultKey) const;
    /// Stored "local", else `defaultIndexLocal`; the argument is not used.
    int dropDownIndexLocal(int index) const;

    void onCreate() override;

private:
    engine::KeyValueStore& store() const;
    float storedFloat(const char* key, float fallback) const;
};
