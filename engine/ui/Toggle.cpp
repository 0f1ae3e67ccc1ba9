/*
 * Keeps the on/off state, the mark and the change event in step; clicks go through setIsOn.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) {
        return;
    }
    isOn_ = on;
    showState();
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    // There is no equality check here, so the mark is refreshed even when the state stays the
    // same.
    isOn_ = on;
    showState();
}

void Toggle::showState() {
    if (Graphic* mark = graphic.get()) {
        mark->setEnabled(isOn_);
    }
}

void Toggle::onCreate() {
    Selectable::onCreate();
    showState();
}

void Toggle::onPointerClick(PointerEventData& event) {
    if (!takesInput(event)) {
        return;
    }
    setIsOn(!isOn_);
}

}  // namespace engine::ui
