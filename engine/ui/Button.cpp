/*
 * Raises onClick for a pointer click that takesInput accepts.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(PointerEventData& event) {
    if (!takesInput(event)) {
        return;
    }
    onClick.invoke();
}

}  // namespace engine::ui
