#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

/// A control that raises `onClick` when clicked with the primary button or a tap, while it is
/// enabled, active and interactable (see EventSystem for what counts as a click). Invoking
/// `onClick` from code runs its listeners whatever the button's state.
class Button : public Selectable, public PointerClickHandler {
    PHONESTORY_COMPONENT(Button)
public:
    UIEvent<> onClick;

    void onPointerClick(PointerEventData& event) override;
};

}  // namespace engine::ui
