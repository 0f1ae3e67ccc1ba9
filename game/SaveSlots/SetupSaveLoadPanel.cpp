/*
 * Refreshes either slot panel by starting its delayed fill routine on the panel itself, not here.
 */
#include "SaveSlots/SetupSaveLoadPanel.h"

#include "SaveSlots/LoadGamePanel.h"
#include "SaveSlots/SaveGamePanel.h"

void SetupSaveLoadPanel::setupLoadPanel() {
    LoadGamePanel& panel = *loadGamePanel;
    panel.startRoutine(panel.SetupPanelAtEndOfFrame());
}

void SetupSaveLoadPanel::setupSavePanel() {
    saveGamePanel->Open();
}
