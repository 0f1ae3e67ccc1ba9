/*
 * Lays out children in one pass and uses a change watch to skip frames in which nothing moved.
 * look() lists the inputs, onUpdate compares that list with the kept one, and arrange() writes the
 * positions and keeps a new list.
 */
#include "content/phonekit/ColumnLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void ColumnLayout::look() {
    engine::ui::ChangeWatch& watch = *watch_;
    watch.begin();
    watch.add(spacing);
    watch.add(padding);
    watch.add(fitHeight);
    if (const auto* own = object().getComponent<engine::ui::RectTransform>()) {
        watch.add(own->sizeDelta.y);
    }
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        const engine::SceneObject& child = object().child(i);
        const auto* rect = child.getComponent<engine::ui::RectTransform>();
        // The pointer is listed even when null, so exchanging one child for another shows as a
        // change although the sizes match.
        watch.add(static_cast<const void*>(rect));
        watch.add(child.activeSelf() && !child.destroyRequested());
        if (rect != nullptr) {
            watch.add(rect->anchoredPosition.y);
            watch.add(rect->sizeDelta.y);
        }
    }
}

void ColumnLayout::onUpdate() {
    look();
    if (watch_->changed()) {
        arrange();
    }
}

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
        // With padding and spacing 10 and heights 40 and 60, the children land at -10 and -60, top
        // ends at -120 and the fitted height is 130.
        rect->anchoredPosition.y = top;
        top -= rect->sizeDelta.y;
        any = true;
    }
    if (fitHeight) {
        if (auto* own = object().getComponent<engine::ui::RectTransform>()) {
            own->sizeDelta.y = -top + padding;
        }
    }
    // Looks again after writing, so that the positions and height set here are not taken for a
    // change in the next frame.
    look();
    watch_->keep();
}

}  // namespace content
