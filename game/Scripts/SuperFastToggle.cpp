/*
 * Couples a UI toggle with the dialogue runtime's two subtitle speeds in both directions: enabling
 * reads a speed into the toggle, and the toggle's change event writes both speeds. The normal
 * speed is recomputed from the saved settings when super-fast is switched off, so no earlier value
 * has to be remembered.
 */
#include "Scripts/SuperFastToggle.h"

#include <algorithm>

#include "Scripts/ComponentListener.h"
#include "Scripts/SettingsPrefs.h"
#include "engine/core/Log.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/ui/Toggle.h"

void SuperFastToggle::onStart() {
    if (superFastToogle.isMissing()) {
        log().warning("[SuperFastToggle] no toggle is set; super-fast text cannot be switched",
                      describe());
        return;
    }
    addComponentListener(superFastToogle->onValueChanged, *this, &SuperFastToggle::isSuperFast);
}

void SuperFastToggle::onEnable() {
    if (superFastToogle.isMissing()) {
        return;
    }
    auto* runtime = engine::DialogueManager::findInstance();
    if (runtime == nullptr) {
        log().warning("[SuperFastToggle] no dialogue runtime; the toggle is left as it is",
                      describe());
        return;
    }
    // 999 has an exact floating-point form, so the equality holds for a speed written by
    // isSuperFast.
    superFastToogle->setIsOn(runtime->displaySettings.subtitleCharsPerSecond ==
                             SuperFastCharsPerSecond);
}

void SuperFastToggle::isSuperFast(bool isSuperFast) {
    auto* runtime = engine::DialogueManager::findInstance();
    if (runtime == nullptr) {
        log().warning("[SuperFastToggle] no dialogue runtime; the text speed is not changed",
                      describe());
        return;
    }
    auto& display = runtime->displaySettings;
    if (isSuperFast) {
        display.subtitleCharsPerSecond = SuperFastCharsPerSecond;
        display.playerSubtitleCharsPerSecond = SuperFastCharsPerSecond;
    } else {
        // If no SettingsPrefs exists, the conversion throws before either speed is assigned.
        display.playerSubtitleCharsPerSecond = typeWriterConvert();
        display.subtitleCharsPerSecond = typeWriterConvert();
    }
}

float SuperFastToggle::typeWriterConvert() const {
    const auto& prefs = *SettingsPrefs::Instance();
    const float p = prefs.characterSpeed(0.2f);
    const float min = prefs.minTypeWriterValue;
    const float max = prefs.maxTypeWriterValue;
    // With the default range 5 to 100, p = 0.2 gives 5 + 0.2 × 95 = 24; a stored 1.5 is clamped to
    // 1 and gives 100.
    return min + std::clamp(p, 0.0f, 1.0f) * (max - min);
}
