/*
 * Switches its object off at start, so the panel begins hidden.
 */
#include "SaveSlots/StartDialogPanel.h"

#include "engine/core/SceneObject.h"

void StartDialogPanel::onStart() {
    object().setActive(false);
}
