/*
 * Reuses or adds a panel's button and replaces its code-added listeners with one, so hooking a
 * panel twice does not run the first action too.
 */
#include "Scripts/PanelTapButton.h"

#include <utility>

engine::ui::Button& PanelTapButton::hook(engine::SceneObject& panel, std::function<void()> onTap) {
    auto* button = panel.getComponent<engine::ui::Button>();
    if (button == nullptr) {
        button = &panel.addComponent<engine::ui::Button>();
    }
    button->transition = engine::ui::Transition::None;
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(onTap));
    return *button;
}
