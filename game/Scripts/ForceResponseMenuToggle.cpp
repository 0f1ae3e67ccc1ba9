/*
 * Mirrors one dialogue display setting in a toggle, inverted in both directions. onEnable copies
 * the setting to the toggle, and OnToggleChanged copies the toggle back to the setting. The
 * runtime is looked up on each use, so it may be absent at one enable and present at the next.
 */
#include "Scripts/ForceResponseMenuToggle.h"

#include "Scripts/ComponentListener.h"
#include "engine/core/Log.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/ui/Toggle.h"

void ForceResponseMenuToggle::onStart() {
    if (forceResponseMenuToggle.isMissing()) {
        log().warning(
            "[ForceResponseMenuToggle] no toggle is set; the response menu setting "
            "cannot be switched",
            describe());
        return;
    }
    // Added at start and not at enable, so that re-enabling the component does not stack up
    // further listeners.
    addComponentListener(forceResponseMenuToggle->onValueChanged, *this,
                         &ForceResponseMenuToggle::OnToggleChanged);
}

void ForceResponseMenuToggle::onEnable() {
    if (forceResponseMenuToggle.isMissing()) {
        return;
    }
    auto* runtime = engine::DialogueManager::findInstance();
    if (runtime == nullptr) {
        log().warning("[ForceResponseMenuToggle] no dialogue runtime; the toggle is left as it is",
                      describe());
        return;
    }
    // If this triggers the listener, the two inversions cancel out: a setting of true turns the
    // toggle off, and the listener writes true back.
    forceResponseMenuToggle->setIsOn(!runtime->displaySettings.alwaysForceResponseMenu);
}

void ForceResponseMenuToggle::OnToggleChanged(bool value) {
    auto* runtime = engine::DialogueManager::findInstance();
    if (runtime == nullptr) {
        log().warning("[ForceResponseMenuToggle] no dialogue runtime; the setting is not changed",
                      describe());
        return;
    }
    runtime->displaySettings.alwaysForceResponseMenu = !value;
}
