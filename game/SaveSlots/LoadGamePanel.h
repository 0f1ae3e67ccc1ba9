#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/dialogue/TextField.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

class SaveHelper;

/// The load panel: a row of slot buttons showing each slot's summary. Selecting a slot
/// shows its details and makes the load and delete buttons interactable; the load control
/// loads the slot it passes, the delete control deletes the selected one.
///
/// Button i stands for slot i from the second button on; the first button is left as the
/// scene made it. The buttons are filled a moment (0.002 s of game time) after Open, on the
/// panel's own object, and again at once after a delete; nothing else refreshes them.
///
/// The scene must set `slots`, `loadButton`, `deleteButton` and `details` and have a
/// SaveHelper; the panel does not test them (a missing one is a null-reference error).
class LoadGamePanel : public engine::Component {
    PHONESTORY_COMPONENT(LoadGamePanel)
public:
    std::vector<engine::Ref<engine::ui::Button>> slots;
    engine::Ref<engine::ui::Button> loadButton;
    engine::Ref<engine::ui::Button> deleteButton;
    engine::TextField details;
    /// Raised with the details text when a slot is selected.
    engine::ui::UIEvent<std::string> onSetDetails;
    /// Raised after a load has been started.
    engine::ui::UIEvent<> onLoadGame;
    /// The selected slot; -1 until the first selection.
    int currentSlotNum = -1;
    /// The scene's save-slot manager; when not set in the scene, the first active one is
    /// taken when the panel is created.
    engine::Ref<SaveHelper> m_saveHelper;

    void onCreate() override;
    /// Fills slot buttons 1 and on: labels from the slot summaries, interactable exactly
    /// when the slot holds a save.
    virtual void SetupPanel();
    /// Selects a slot: remembers it (here and in the SaveHelper), makes the load and delete
    /// buttons interactable, shows its details and raises onSetDetails.
    virtual void SelectSlot(int slotNum);
    /// Loads `slotNum` (the slot the scene's load control passes, not the selected one),
    /// then raises onLoadGame.
    virtual void LoadCurrentSlot(int slotNum);
    /// Deletes the selected slot and fills the buttons again at once.
    virtual void DeleteCurrentSlot();

    /// Starts SetupPanelAtEndOfFrame on this panel (only while its object is active).
    void Open();
    /// Waits 0.002 s of game time, then SetupPanel.
    engine::Routine SetupPanelAtEndOfFrame();
};
