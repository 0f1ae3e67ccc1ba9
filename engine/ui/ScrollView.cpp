/*
 * Scrolls by moving the content's anchoredPosition.y, which is the only place the offset is
 * stored. Drags and the wheel go through setOffset, which clamps to the range that the content and
 * viewport heights allow. Each update compares the current state with the watched one and, if it
 * changed, either follows the end or clamps the offset again.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float ScrollView::offset() const {
    const RectTransform* rect = content.get();
    return rect != nullptr ? rect->anchoredPosition.y : 0.0f;
}

// Takes sizeDelta.y as the content's height, which holds while its vertical anchors coincide.
// Content 500 high in a viewport of 200 can scroll 300; shorter content gives 0.
float ScrollView::maxOffset() const {
    const RectTransform* rect = content.get();
    const auto* viewport = object().getComponent<RectTransform>();
    if (rect == nullptr || viewport == nullptr) {
        return 0.0f;
    }
    return std::max(0.0f, rect->sizeDelta.y - viewport->rect().height);
}

void ScrollView::setOffset(float value) {
    if (RectTransform* rect = content.get()) {
        rect->anchoredPosition.y = std::clamp(value, 0.0f, maxOffset());
    }
}

// At a canvas scale of 2 a pixel is 0.5 units. A scale of 0 gives 0, so a drag then moves nothing
// instead of dividing by zero.
float ScrollView::unitsPerPixel() const {
    const auto* viewport = object().getComponent<RectTransform>();
    const float scale = viewport != nullptr ? viewport->placement().scale : 1.0f;
    return scale > 0.0f ? 1.0f / scale : 0.0f;
}

void ScrollView::onStart() {
    if (followEnd) {
        scrollToEnd();
    }
    lastHeight_ = content ? content->sizeDelta.y : 0.0f;
    lastMaxOffset_ = maxOffset();
    lastChildren_ = content ? content->object().childCount() : 0;
}

void ScrollView::look(float viewportHeight) {
    ChangeWatch& watch = *watch_;
    watch.begin();
    const RectTransform* rect = content.get();
    watch.add(static_cast<const void*>(rect));
    watch.add(rect != nullptr ? rect->sizeDelta.y : 0.0f);
    watch.add(offset());
    watch.add(viewportHeight);
    watch.add(followEnd);
    watch.add(lastHeight_);
    watch.add(static_cast<std::uint64_t>(rect != nullptr ? rect->object().childCount() : 0));
}

void ScrollView::onUpdate() {
    const auto* viewport = object().getComponent<RectTransform>();
    const float viewportHeight = viewport != nullptr ? viewport->rect().height : 0.0f;
    look(viewportHeight);
    if (!watch_->changed()) {
        return;
    }
    const float height = content ? content->sizeDelta.y : 0.0f;
    const std::size_t children = content ? content->object().childCount() : 0;
    // Within a unit of the end counts as at it: offsets are floats set from pixel drags.
    const bool wasAtEnd = offset() >= lastMaxOffset_ - 1.0f;
    // The offset is compared with the previous maximum, since growth has already raised the
    // current one: at 300 of 300, content growing by 50 still counts as at the end. Added children
    // that make the content higher pull the view down even from further up; growth without new
    // children does not.
    if (followEnd && (wasAtEnd || (height > lastHeight_ && children > lastChildren_))) {
        scrollToEnd();
    } else {
        // Clamps the same offset again, in case the content shrank or the viewport grew.
        setOffset(offset());
    }
    lastHeight_ = height;
    lastMaxOffset_ = maxOffset();
    lastChildren_ = children;
    // Looks again after the move, so that this method's own writes do not count as a change in the
    // next update.
    look(viewportHeight);
    watch_->keep();
}

// Nothing to prepare: onDrag moves by each event's own delta and needs no starting point.
void ScrollView::onBeginDrag(PointerEventData& /*event*/) {}

void ScrollView::onDrag(PointerEventData& event) {
    // Screen y grows upward: a finger moving up pulls the content up, toward its end.
    setOffset(offset() + event.delta.y * unitsPerPixel());
}

void ScrollView::onEndDrag(PointerEventData& /*event*/) {}

void ScrollView::onScroll(PointerEventData& event) {
    // A wheel turned away from the user shows what lies above.
    setOffset(offset() - event.scrollDelta.y * wheelStep);
}

}  // namespace engine::ui
