/*
 * Works out a control's state from its own flags and the canvas groups above it, and shows it as a
 * tint on the target graphic. The state itself is not stored: pointer handlers change the flags,
 * and applyTransition derives the state anew each time. Derived controls use takesInput to decide
 * whether an event may act.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) {
        return;
    }
    interactable_ = on;
    applyTransition();
}

bool Selectable::isInteractable() const {
    return interactable_ && GroupState::of(object()).interactable;
}

SelectionState Selectable::currentSelectionState() const {
    if (!isInteractable()) {
        return SelectionState::Disabled;
    }
    // pointerDown_ survives leaving the control, so sliding off while holding shows Normal and
    // sliding back on shows Pressed again.
    if (pointerDown_ && pointerInside_) {
        return SelectionState::Pressed;
    }
    return pointerInside_ ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::applyTransition() {
    Graphic* target = targetGraphic.get();
    if (target == nullptr) {
        return;
    }
    if (transition == Transition::None) {
        // White clears a tint left over from before the transition was switched to None.
        target->setTint(Color::white());
        return;
    }
    Color tint = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    target->setTint(tint * Color{m, m, m, m});
}

bool Selectable::takesInput(const PointerEventData& event) const {
    return event.button == PointerButton::Primary && isActiveAndEnabled() && isInteractable();
}

void Selectable::onCreate() {
    if (targetGraphic.isMissing()) {
        targetGraphic = object().getComponent<Graphic>();
    }
}

void Selectable::onEnable() {
    applyTransition();
}

// Forgets the pointer, so a control disabled while hovered or held does not come back highlighted
// or pressed.
void Selectable::onDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    applyTransition();
}

void Selectable::onUpdate() {
    // Group changes and direct writes to the public fields call nothing here, so the state is
    // polled.
    applyTransition();
}

void Selectable::onPointerEnter(PointerEventData& /*event*/) {
    pointerInside_ = true;
    applyTransition();
}

void Selectable::onPointerExit(PointerEventData& /*event*/) {
    pointerInside_ = false;
    applyTransition();
}

void Selectable::onPointerDown(PointerEventData& event) {
    if (event.button != PointerButton::Primary) {
        return;
    }
    pointerDown_ = true;
    applyTransition();
}

void Selectable::onPointerUp(PointerEventData& event) {
    if (event.button != PointerButton::Primary) {
        return;
    }
    pointerDown_ = false;
    applyTransition();
}

}  // namespace engine::ui
