/*
 * Keeps one component as the shared way into the preference store and answers typed questions
 * about stored settings. Creation decides which component holds the shared reference, and the
 * reads and writes then fetch the store service from the engine afresh, so no setting is cached
 * here. Float reads pass through one helper that supplies the fallback, while writes go straight
 * to the store and leave flushing to the caller.
 */
#include "Scripts/SettingsPrefs.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/core/ProcessWide.h"
#include "engine/store/KeyValueStore.h"

namespace {
engine::ProcessWide<engine::Ref<SettingsPrefs>> sharedInstance;

void logPresence(engine::Log& log, const char* key, bool present) {
    log.info(present
                 ? fmt::format("[SettingsPrefs] kljuc '{}' postoji", key)
                 : fmt::format(
                       "[SettingsPrefs] kljuc '{}' ne postoji, uzimam podrazumevanu vrednost", key),
             "SettingsPrefs");
}
}  // namespace

// Hands out the process-wide slot itself, not a copy, because onCreate fills it through this
// reference.
engine::Ref<SettingsPrefs>& SettingsPrefs::Instance() {
    return *sharedInstance;
}

void SettingsPrefs::onCreate() {
    auto& instance = Instance();
    // The test is for a missing instance, not for a first run: once the holder's object is gone,
    // the next component created takes the slot.
    if (instance.isMissing()) {
        instance = *this;
        object().keepAcrossLoads();
    } else {
        object().destroy();
    }
}

engine::KeyValueStore& SettingsPrefs::store() const {
    return engine().service<engine::KeyValueStore>();
}

float SettingsPrefs::storedFloat(const char* key, float fallback) const {
    const auto& prefs = store();
    if (!prefs.hasKey(key)) {
        return fallback;
    }
    const float value = prefs.getFloat(key, fallback);
    // Every reader clamps, and a NaN passes any clamp: it would reach the mixer, the canvas
    // and the typewriter as it is. It is no setting at all, so the default stands in for it;
    // the stored entry is left for the next write to replace.
    if (std::isnan(value)) {
        log().warning(
            fmt::format("[SettingsPrefs] stored '{}' is not a number; using the default {}", key,
                        fallback),
            "SettingsPrefs");
        return fallback;
    }
    return value;
}

float SettingsPrefs::masterVolume() const {
    return storedFloat("MasterVolume", defaultMasterVolume);
}
float SettingsPrefs::musicVolume() const {
    return storedFloat("MusicVolume", defaultMusicVolume);
}
float SettingsPrefs::sfxVolume() const {
    return storedFloat("SfxVolume", defaultSFXVolume);
}

void SettingsPrefs::setMasterVolume(float value) {
    store().setFloat("MasterVolume", value);
}
void SettingsPrefs::setMusicVolume(float value) {
    store().setFloat("MusicVolume", value);
}
void SettingsPrefs::setSfxVolume(float value) {
    store().setFloat("SfxVolume", value);
}

// The presence log and the read look the key up separately. With a stored NaN and a `defaultKey`
// of 0.2, the log reports the key as present and the result is still 0.2.
float SettingsPrefs::characterSpeed(float defaultKey) const {
    logPresence(log(), "CharacterSpeed", store().hasKey("CharacterSpeed"));
    return storedFloat("CharacterSpeed", defaultKey);
}

float SettingsPrefs::canvasScale(float defaultKey) const {
    logPresence(log(), "scale", store().hasKey("scale"));
    return storedFloat("scale", defaultKey);
}

int SettingsPrefs::dropDownIndexLocal(int /*index*/) const {
    const bool present = store().hasKey("local");
    logPresence(log(), "local", present);
    // An integer has no NaN, so this read needs no check like the one in storedFloat.
    return present ? store().getInt("local", defaultIndexLocal) : defaultIndexLocal;
}
