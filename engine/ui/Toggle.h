#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

/// An on/off control: a click (primary button or tap, while interactable) flips it.
///
/// setIsOn raises `onValueChanged` with the new state only when the state differs, and its
/// listeners run inside the call (nested in whatever set it). setIsOnWithoutNotify changes
/// the state silently. `graphic` (the check mark) is enabled exactly while the toggle is on.
class Toggle : public Selectable, public PointerClickHandler {
    PHONESTORY_COMPONENT(Toggle)
public:
    UIEvent<bool> onValueChanged;
    /// Shown while on; may be missing.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onCreate() override;
    void onPointerClick(PointerEventData& event) override;

private:
    void showState();
    bool isOn_ = false;
};

}  // namespace engine::ui
