/*
 * Places an object's active children in a grid of square cells and sets the object's height to
 * fit, skipping frames on which nothing it watches differs. look() feeds one fixed sequence of
 * values into the shared watch: onUpdate() compares that sequence with the kept one, and arrange()
 * ends by recording and keeping it.
 */
#include "content/phonekit/GridLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void GridLayout::look(const engine::ui::RectTransform* own, float width) {
    engine::ui::ChangeWatch& watch = *watch_;
    watch.begin();
    watch.add(static_cast<const void*>(own));
    watch.add(width);
    watch.add(own != nullptr ? own->sizeDelta.y : 0.0f);
    watch.add(columns);
    watch.add(spacing);
    watch.add(static_cast<const void*>(emptyHint.get()));
    watch.add(emptyHint && emptyHint->activeSelf());
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        const engine::SceneObject& child = object().child(i);
        const auto* rect = child.getComponent<engine::ui::RectTransform>();
        watch.add(static_cast<const void*>(rect));
        watch.add(child.activeSelf());
        if (rect != nullptr) {
            watch.add(rect->sizeDelta);
            watch.add(rect->anchoredPosition);
        }
    }
}

void GridLayout::onUpdate() {
    const auto* own = object().getComponent<engine::ui::RectTransform>();
    look(own, own != nullptr ? own->rect().width : 0.0f);
    if (watch_->changed()) {
        arrange();
    }
}

void GridLayout::arrange() {
    auto* own = object().getComponent<engine::ui::RectTransform>();
    if (own == nullptr || columns < 1) {
        return;
    }
    const float width = own->rect().width;
    // Spacing is taken once per column plus once more for the far edge: width 300 with 3 columns
    // and spacing 6 gives (300 - 24) / 3 = 92. The floor of 1 keeps cells positive in a very
    // narrow grid.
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
    // Rounds up: 7 cells in 3 columns need (7 + 2) / 3 = 3 lines.
    const int lines = (index + columns - 1) / columns;
    own->sizeDelta.y = spacing + static_cast<float>(lines) * (cell + spacing);
    // Look again after the writes above; otherwise the grid's own sizes and positions would count
    // as a change on the next frame.
    look(own, width);
    watch_->keep();
}

}  // namespace content
