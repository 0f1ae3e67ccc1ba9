/*
 * Forwards pointer enter and exit to two listener events, without the event data.
 */
#include "Scripts/HoverEvents.h"

void HoverEvents::onPointerEnter(engine::ui::PointerEventData&) {
    OnHover.invoke();
}

void HoverEvents::onPointerExit(engine::ui::PointerEventData&) {
    OnHoverEnd.invoke();
}
