/*
 * Finds or adds its button once at creation, then polls the key each frame and raises the click
 * event directly on the button.
 */
#include "Scripts/SmartKeyboardButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void SmartKeyboardButton::onCreate() {
    auto* own = object().getComponent<engine::ui::Button>();
    button = own != nullptr ? *own : object().addComponent<engine::ui::Button>();
}

void SmartKeyboardButton::onUpdate() {
    // The button reference is tested before interactable() is called through it.
    if (!object().activeInHierarchy() || !button || !button->interactable() ||
        !engine::ui::Keyboard::of(engine()).wasPressed(triggerKey)) {
        return;
    }
    if (clickSound) {
        clickSound->play();
    }
    button->onClick.invoke();
}

void SmartKeyboardButton::OnButtonInvokeSelf() {
    button->onClick.invoke();
}
