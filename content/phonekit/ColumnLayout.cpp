#include "content/phonekit/ColumnLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void ColumnLayout::arrange() {
    float top = -padding;
    bool any = false;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        auto* rect = child.getComponent<engine::ui::RectTransform>();
        if (rect == nullptr || !child.activeSelf() || child.destroyRequested()) {
            continue;
        }
        if (any) {
            top -= spacing;
        }
        rect->anchoredPosition.y = top;
        top -= rect->sizeDelta.y;
        any = true;
    }
    if (fitHeight) {
        if (auto* own = object().getComponent<engine::ui::RectTransform>()) {
            own->sizeDelta.y = -top + padding;
        }
    }
}

}  // namespace content
