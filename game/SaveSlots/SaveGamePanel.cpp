/*
 * Labels the save panel's slot buttons and writes saves through the save helper. Open leads to
 * SetupPanel after a short wait. SelectSlot and ConfirmSave both end in saveInto, the one place
 * where the slot number is checked.
 */
#include "SaveSlots/SaveGamePanel.h"

#include <fmt/core.h>

#include "SaveSlots/SaveHelper.h"
#include "SaveSlots/SlotButtonLabels.h"
#include "engine/core/Engine.h"

void SaveGamePanel::onCreate() {
    m_saveHelper = engine().findFirst<SaveHelper>();
}

void SaveGamePanel::Open() {
    startRoutine(SetupPanelAtEndOfFrame());
}

engine::Routine SaveGamePanel::SetupPanelAtEndOfFrame() {
    co_await engine::WaitForSeconds{0.002};
    SetupPanel();
}

void SaveGamePanel::SetupPanel() {
    // The first button is the scene's own; the slot buttons start at the second.
    for (std::size_t i = 1; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        log().info(fmt::format("Postavljam dugme za save slot {}", slot), describe());
        SlotButtonLabels::show(*slots[i], m_saveHelper->GetSlotSummary(slot));
    }
}

void SaveGamePanel::SelectSlot(int slotNum) {
    // Stored before saveInto checks it, so after a negative number a later ConfirmSave is refused
    // too.
    m_currentSlotNum = slotNum;
    saveInto(slotNum);
}

void SaveGamePanel::ConfirmSave() {
    saveInto(m_currentSlotNum);
}

void SaveGamePanel::saveInto(int slotNum) {
    // Slot 0 passes; -1, the value before any selection, stops here.
    if (slotNum < 0) {
        log().warning(fmt::format("[SaveGamePanel] no slot {}: nothing saved", slotNum),
                      describe());
        return;
    }
    m_saveHelper->SaveGame(slotNum);
}
