#include "engine/dialogue/TextField.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::string TextField::text() const {
    const ui::Label* shown = label.get();
    return shown != nullptr ? shown->text() : std::string();
}

void TextField::setText(std::string text) {
    if (ui::Label* shown = label.get()) {
        shown->setText(std::move(text));
    }
}

bool TextField::isActive() const {
    const ui::Label* shown = label.get();
    return shown != nullptr && shown->object().activeInHierarchy();
}

void TextField::setActive(bool active) {
    if (ui::Label* shown = label.get()) {
        shown->object().setActive(active);
    }
}

}  // namespace engine
