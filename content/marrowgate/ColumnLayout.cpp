/*
 * Works in two passes over the children: the first adds up the column's height, the second writes
 * each child's y, and both must skip the same children or the shift will not fit.
 */
#include "content/marrowgate/ColumnLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void ColumnLayout::arrange() {
    auto* own = object().getComponent<engine::ui::RectTransform>();
    if (own == nullptr) {
        return;
    }
    float bottom = 0.0f;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        auto* rect = child.getComponent<engine::ui::RectTransform>();
        if (rect != nullptr && child.activeSelf()) {
            bottom += spacing + rect->sizeDelta.y;
        }
    }
    // With two children 84 high, spacing 10 and an object 150 high, bottom is 188 and overflow 48.
    // The children start at 38 and -56, and the last ends at -140, one spacing above the lower
    // edge.
    const float overflow = std::max(0.0f, bottom + spacing - own->rect().height);
    float top = overflow;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        auto* rect = child.getComponent<engine::ui::RectTransform>();
        if (rect == nullptr || !child.activeSelf()) {
            continue;
        }
        top -= spacing;
        rect->anchoredPosition.y = top;
        top -= rect->sizeDelta.y;
    }
}

}  // namespace content
