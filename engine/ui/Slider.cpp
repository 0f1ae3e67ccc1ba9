/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and handle. Changes
 * from code, from a new range and from the pointer all go through set(), which clamps, stores,
 * redraws and then notifies, in that order, so listeners see the slider already up to date.
 * Pointer positions are first turned into a fraction of the track.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine::ui {

bool Slider::horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::clampValue(float value) const {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    if (wholeNumbers_) {
        // The nearest whole number inside the range; rounding alone could step past an end.
        v = std::round(v);
        // In 0.2..2.6, the value 2.6 rounds to 3, past the end, and is floored to 2. In 0.2..0.8,
        // 0.7 rounds to 1, is floored to 0, and falls below the range, so the check after this
        // gives 0.2.
        v = v > hi ? std::floor(hi) : v < lo ? std::ceil(lo) : v;
        if (v < lo || v > hi) {
            v = lo;
        }
    }
    return v;
}

void Slider::set(float value, bool notify) {
    const float v = clampValue(value);
    if (v == value_) {
        return;
    }
    value_ = v;
    showValue();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

void Slider::setMinValue(float value) {
    min_ = value;
    set(value_, true);
    // Needed even when the value stays put, because set() then returns before redrawing: 0.5 in
    // 0..1 sits halfway, but after the minimum becomes -1 it sits at 0.75.
    showValue();
}

void Slider::setMaxValue(float value) {
    max_ = value;
    set(value_, true);
    showValue();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
    showValue();
}

float Slider::normalizedValue() const {
    if (max_ == min_) {
        return 0.0f;
    }
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) {
    setValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::showValue() {
    // Anchors run left to right and bottom to top, so reversed directions mirror the fraction: at
    // 0.25, RightToLeft fills 0.75..1 with the handle at 0.75. The anchors across the direction
    // are left alone.
    const float n = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    auto along = [this](Vec2& v, float value) { (horizontal() ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.get()) {
        along(fill->anchorMin, reversed() ? n : 0.0f);
        along(fill->anchorMax, reversed() ? 1.0f : n);
    }
    if (RectTransform* handle = handleRect.get()) {
        along(handle->anchorMin, n);
        along(handle->anchorMax, n);
    }
}

void Slider::setFromPointer(const PointerEventData& event) {
    const RectTransform* area = nullptr;
    // The handle comes first in the list, so its parent wins over the fill's when both have a
    // rectangle.
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (area == nullptr && part != nullptr && part->object().parent() != nullptr) {
            area = part->object().parent()->getComponent<RectTransform>();
        }
    }
    if (area == nullptr) {
        area = object().getComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    const ScreenPlacement placed = area->placement();
    const auto local = placed.toLocal(event.position);
    if (!local) {
        return;
    }
    const Rect& r = placed.rect;
    const float length = horizontal() ? r.width : r.height;
    if (length <= 0.0f) {
        return;
    }
    float n = horizontal() ? (local->x - r.x) / length : (local->y - r.y) / length;
    if (reversed()) {
        n = 1.0f - n;
    }
    // A pointer beyond either end gives a fraction outside 0..1, which is clamped there, so the
    // value stops at the end.
    setNormalizedValue(n);
}

void Slider::onCreate() {
    Selectable::onCreate();
    showValue();
}

void Slider::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    if (takesInput(event)) {
        setFromPointer(event);
    }
}

void Slider::onDrag(PointerEventData& event) {
    if (takesInput(event)) {
        setFromPointer(event);
    }
}

void Slider::onInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

}  // namespace engine::ui
