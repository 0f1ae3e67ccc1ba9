#include "content/phonekit/GridLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void GridLayout::arrange() {
    auto* own = object().getComponent<engine::ui::RectTransform>();
    if (own == nullptr || columns < 1) {
        return;
    }
    const float width = own->rect().width;
    const float cell = std::max(
        1.0f, (width - spacing * static_cast<float>(columns + 1)) / static_cast<float>(columns));
    int index = 0;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        auto* rect = child.getComponent<engine::ui::RectTransform>();
        if (rect == nullptr || !child.activeSelf()) {
            continue;
        }
        const int column = index % columns;
        const int line = index / columns;
        rect->sizeDelta = {cell, cell};
        rect->anchoredPosition = {spacing + static_cast<float>(column) * (cell + spacing),
                                  -(spacing + static_cast<float>(line) * (cell + spacing))};
        ++index;
    }
    if (emptyHint) {
        emptyHint->setActive(index == 0);
    }
    const int lines = (index + columns - 1) / columns;
    own->sizeDelta.y = spacing + static_cast<float>(lines) * (cell + spacing);
}

}  // namespace content
