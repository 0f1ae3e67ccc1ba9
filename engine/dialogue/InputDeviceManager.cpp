#include "engine/dialogue/InputDeviceManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/ProcessWide.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

ProcessWide<Ref<InputDeviceManager>>& instanceSlot() {
    // The shared instance is a documented process-wide value: fresh in every engine run.
    static ProcessWide<Ref<InputDeviceManager>> slot;
    return slot;
}

}  // namespace

bool InputDeviceManager::hasInstance() {
    return findInstance() != nullptr;
}

InputDeviceManager& InputDeviceManager::instance() {
    if (InputDeviceManager* manager = findInstance()) {
        return *manager;
    }
    throw NullReferenceError("no input device manager in the scene");
}

InputDeviceManager* InputDeviceManager::findInstance() {
    return instanceSlot()->get();
}

void InputDeviceManager::onCreate() {
    Ref<InputDeviceManager>& slot = *instanceSlot();
    if (slot.isMissing()) {
        slot = Ref<InputDeviceManager>(this);
    } else if (slot.get() != this) {
        log().warning(fmt::format("An input device manager already runs on '{}'; this one stays "
                                  "idle",
                                  slot->object().path()),
                      describe());
    }
}

void InputDeviceManager::onDestroy() {
    Ref<InputDeviceManager>& slot = *instanceSlot();
    if (slot.get() == this) {
        slot.reset();
    }
}

bool InputDeviceManager::getButtonDown(std::string_view button) const {
    const std::int64_t frame = engine().time().frameCount;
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
    pressedIn_[std::string(button)] = engine().time().frameCount + 1;
}

}  // namespace engine
