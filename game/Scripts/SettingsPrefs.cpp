#include "Scripts/SettingsPrefs.h"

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

engine::Ref<SettingsPrefs>& SettingsPrefs::Instance() {
    return *sharedInstance;
}

void SettingsPrefs::onCreate() {
    auto& instance = Instance();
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
    return prefs.hasKey(key) ? prefs.getFloat(key, fallback) : fallback;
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

float SettingsPrefs::characterSpeed(float defaultKey) const {
    const bool present = store().hasKey("CharacterSpeed");
    logPresence(log(), "CharacterSpeed", present);
    return present ? store().getFloat("CharacterSpeed", defaultKey) : defaultKey;
}

float SettingsPrefs::canvasScale(float defaultKey) const {
    const bool present = store().hasKey("scale");
    logPresence(log(), "scale", present);
    return present ? store().getFloat("scale", defaultKey) : defaultKey;
}

int SettingsPrefs::dropDownIndexLocal(int /*index*/) const {
    const bool present = store().hasKey("local");
    logPresence(log(), "local", present);
    return present ? store().getInt("local", defaultIndexLocal) : defaultIndexLocal;
}
