/*
 * Applies the stored settings when a scene starts and then brings back a saved game. The settings
 * go straight to the mixer, the dialogue runtime, the canvas scaler and the window, while
 * SettingsMenu writes to the same targets when a control is moved. Pruning the autosaves finishes
 * before the delayed load begins, so the load picks from the slots that are left.
 */
#include "Scripts/LoadSettings.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "SaveSlots/SaveHelper.h"
#include "Scripts/ApplicationChrome.h"
#include "Scripts/SettingsPrefs.h"
#include "Scripts/Utility.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/CanvasScaler.h"

float LoadSettings::linearToDecibel(float value) {
    return 20.0f * std::log10(std::clamp(value, 0.0001f, 1.0f));
}

void LoadSettings::onStart() {
    auto& prefs = *SettingsPrefs::Instance();

    // 1. Mixer volumes.
    if (ourMixer != nullptr) {
        ourMixer->setFloat("MasterVolume", linearToDecibel(prefs.masterVolume()));
        ourMixer->setFloat("MusicVolume", linearToDecibel(prefs.musicVolume()));
        ourMixer->setFloat("SfxVolume", linearToDecibel(prefs.sfxVolume()));
    }

    // 2. and 3. Pruning, then the first load a moment later.
    deleteLastAutoSave();
    // The wait inside the routine lets the remaining steps of this method finish before any save
    // is loaded.
    startRoutine(startLoad());

    // 4. Typewriter speed.
    const float p = prefs.characterSpeed(0.2f);
    // An exception from the dialogue runtime is logged and goes no further, so the canvas, window
    // and navigation bar steps still run.
    try {
        const float min = prefs.minTypeWriterValue;
        const float max = prefs.maxTypeWriterValue;
        // The preference is a position from 0 to 1 between the two limits: with limits of 10 and
        // 60, 0.2 gives 20 characters per second.
        const float cps = min + std::clamp(p, 0.0f, 1.0f) * (max - min);
        auto& display = engine::DialogueManager::instance().displaySettings;
        display.subtitleCharsPerSecond = cps;
        display.playerSubtitleCharsPerSecond = cps;
        log().info(fmt::format("Typewriter CPS = {} (pref={})", cps, p), describe());
    } catch (const std::exception& e) {
        log().error(
            fmt::format("[ApplySettingsOnBoot] the dialogue runtime is not ready: {}", e.what()),
            describe());
    }

    // 5. Canvas reference height.
    const float s = prefs.canvasScale(0.5f);
    // Maps 0 to 450, 0.5 to 600 and 1 to 750, the same range as SettingsMenu::setScale.
    const float height = 450.0f + 300.0f * std::clamp(s, 0.0f, 1.0f);
    sc->referenceResolution = {sc->referenceResolution.x, height};
    log().info(fmt::format("Canvas reference height = {} (scale={})", height, s), describe());

    // 6. Window mode, passed on as stored.
    auto& store = engine().service<engine::KeyValueStore>();
    int mode = store.hasKey("FullscreenMode") ? store.getInt("FullscreenMode", 3) : 3;
    // A number the engine has no mode for would leave a window that is windowed while the
    // engine, and so the settings' toggle, call it full screen. The stored value is kept.
    if (mode < static_cast<int>(engine::FullScreenMode::ExclusiveFullScreen) ||
        mode > static_cast<int>(engine::FullScreenMode::Windowed)) {
        log().warning(fmt::format("[LoadSettings] stored \"FullscreenMode\" {} is no window "
                                  "mode (0 to 3); the window stays windowed",
                                  mode),
                      describe());
        mode = static_cast<int>(engine::FullScreenMode::Windowed);
    }
    engine().application().setFullScreenMode(static_cast<engine::FullScreenMode>(mode));

    // 7. Navigation bar.
    ApplicationChrome::setNavigationBarState(ApplicationChrome::States::Hidden);
}

void LoadSettings::deleteLastAutoSave() {
    auto& saves = engine::SaveSystem::instance();
    // Pruning needs both autosaves; a lone one is kept.
    if (!saves.hasSavedGameInSlot(0) || !saves.hasSavedGameInSlot(9)) {
        return;
    }
    const auto [t0, t9] = Utility::readAutosaveStamps(*saveHelper);

    // The slot saved last is the player's latest progress: it is never pruned.
    auto& store = engine().service<engine::KeyValueStore>();
    const std::string lastKey = SaveHelper::GetLastSavedGameKey();
    // The separate key check matters because getInt falls back to 0, which would otherwise read as
    // slot 0 having been saved last.
    const bool hasLast = store.hasKey(lastKey);
    const int last = store.getInt(lastKey, 0);
    auto prunable = [&](int slot) { return !hasLast || last != slot; };

    // If slot 0 has the later stamp, only slot 0 can go; when it is also the last saved, both
    // stay. Equal stamps delete nothing.
    if (t9 < t0) {
        if (prunable(0)) {
            saveHelper->DeleteSavedGame(0);
        }
    } else if (t0 < t9) {
        if (prunable(9)) {
            saveHelper->DeleteSavedGame(9);
        }
    }
}

engine::Routine LoadSettings::startLoad() {
    co_await engine::WaitForSeconds{0.15};
    auto& saves = engine::SaveSystem::instance();
    // At most one branch loads; with no save at all the scene simply goes on.
    if (saveHelper->HasLastSavedGame()) {
        log().info("Loadujem najsveziji save", describe());
        saveHelper->LoadLastSavedGame();
    } else if (saves.hasSavedGameInSlot(0)) {
        log().info("Loadujem autosave na slotu 0", describe());
        saveHelper->LoadGame(0);
    } else if (saves.hasSavedGameInSlot(9)) {
        log().info("Loadujem autosave na slotu 9", describe());
        saveHelper->LoadGame(9);
    }
}
