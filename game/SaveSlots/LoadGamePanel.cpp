/*
 * Labels the load panel's slot buttons from the save helper and passes selection, load and delete
 * on to it. Open starts a routine whose short wait ends in SetupPanel. SelectSlot has to run
 * before DeleteCurrentSlot, which acts on the remembered number, while LoadCurrentSlot uses only
 * its argument.
 */
#include "SaveSlots/LoadGamePanel.h"

#include <fmt/core.h>

#include "SaveSlots/SaveHelper.h"
#include "SaveSlots/SlotButtonLabels.h"
#include "engine/core/Engine.h"

void LoadGamePanel::onCreate() {
    if (!m_saveHelper) {
        m_saveHelper = engine().findFirst<SaveHelper>();
    }
}

void LoadGamePanel::SetupPanel() {
    // The first button is the scene's own; the slot buttons start at the second.
    for (std::size_t i = 1; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        log().info(fmt::format("Postavljam dugme za load slot {}", slot), describe());
        // Asked of the save helper, not judged from the label, because an empty slot has a label
        // text too.
        const bool saved = m_saveHelper->IsGameSavedInSlot(slot);
        engine::ui::Button& button = *slots[i];
        SlotButtonLabels::show(button, m_saveHelper->GetSlotSummary(slot));
        button.setInteractable(saved);
    }
}

void LoadGamePanel::SelectSlot(int slotNum) {
    currentSlotNum = slotNum;
    // The helper's copy is what its own LoadCurrentSlot, which takes no argument, will load.
    m_saveHelper->setCurrentSlotNum(slotNum);
    loadButton->setInteractable(true);
    deleteButton->setInteractable(true);
    const std::string text = m_saveHelper->GetSlotDetails(slotNum);
    details.setText(text);
    details.setActive(true);
    onSetDetails.invoke(text);
}

void LoadGamePanel::LoadCurrentSlot(int slotNum) {
    m_saveHelper->LoadGame(slotNum);
    onLoadGame.invoke();
}

void LoadGamePanel::DeleteCurrentSlot() {
    m_saveHelper->DeleteSavedGame(currentSlotNum);
    SetupPanel();
}

void LoadGamePanel::Open() {
    startRoutine(SetupPanelAtEndOfFrame());
}

engine::Routine LoadGamePanel::SetupPanelAtEndOfFrame() {
    co_await engine::WaitForSeconds{0.002};
    SetupPanel();
}
