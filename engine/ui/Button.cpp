#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(PointerEventData& event) {
    if (event.button != PointerButton::Primary || !isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    onClick.invoke();
}

}  // namespace engine::ui
