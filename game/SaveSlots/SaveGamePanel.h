#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

class SaveHelper;

/// The save panel: a row of slot buttons showing each slot's summary; selecting a button
/// saves into its slot at once, without asking, also over an existing save.
///
/// Button i stands for slot i from the second button on; the first button is left as the
/// scene made it, and no button's interactable state is touched. The buttons are filled a
/// moment (0.002 s of game time) after Open; a save does not re-fill them.
///
/// A negative slot (ConfirmSave before any selection, or an odd scene value) saves nothing
/// and logs a warning: writing its summary and the last-slot key would make the next start
/// load a slot that cannot exist instead of the saved game.
class SaveGamePanel : public engine::Component {
    PHONESTORY_COMPONENT(SaveGamePanel)
public:
    std::vector<engine::Ref<engine::ui::Button>> slots;
    /// The scene's save-slot manager, the first active one, taken when the panel is created.
    engine::Ref<SaveHelper> m_saveHelper;
    /// The slot selected last; -1 until the first selection.
    int m_currentSlotNum = -1;

    void onCreate() override;
    /// Starts SetupPanelAtEndOfFrame on this panel (only while its object is active).
    void Open();
    /// Waits 0.002 s of game time, then SetupPanel.
    engine::Routine SetupPanelAtEndOfFrame();
    /// Sets the labels of slot buttons 1 and on from the slot summaries.
    void SetupPanel();
    /// Remembers the slot and saves into it at once.
    void SelectSlot(int slotNum);
    /// Saves again into the slot selected last.
    void ConfirmSave();

private:
    void saveInto(int slotNum);
};
