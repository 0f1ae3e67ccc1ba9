/*
 * Answers whether a named button went down in the current frame, from two sources: presses fed
 * through press(), stored under a frame number, and the keyboard keys mapped to the button.
 */
#include "engine/dialogue/InputDeviceManager.h"

#include "engine/core/Engine.h"
#include "engine/core/RunningInstance.h"

namespace engine {

using Running = RunningInstance<InputDeviceManager>;

bool InputDeviceManager::hasInstance() {
    return findInstance() != nullptr;
}

InputDeviceManager& InputDeviceManager::instance() {
    return Running::get("no input device manager in the scene");
}

InputDeviceManager* InputDeviceManager::findInstance() {
    return Running::find();
}

void InputDeviceManager::onCreate() {
    Running::claim(*this, "An input device manager");
}

void InputDeviceManager::onDestroy() {
    Running::release(*this);
}

bool InputDeviceManager::getButtonDown(std::string_view button) const {
    const std::int64_t frame = engine().time().frameCount;
    // The stored frame must match exactly, so an old press needs no clearing; it just falls
    // through to the keys.
    if (auto fed = pressedIn_.find(button); fed != pressedIn_.end() && fed->second == frame) {
        return true;
    }
    auto keys = buttonKeys.find(button);
    if (keys == buttonKeys.end()) {
        return false;
    }
    const ui::Keyboard& keyboard = ui::Keyboard::of(engine());
    for (ui::Key key : keys->second) {
        if (keyboard.wasPressed(key)) {
            return true;
        }
    }
    return false;
}

void InputDeviceManager::press(std::string_view button) {
    // A press fed in frame 7 is stored as 8; feeding it again in frame 7 changes nothing.
    pressedIn_[std::string(button)] = engine().time().frameCount + 1;
}

}  // namespace engine
