#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between `minValue()` and `maxValue()`, set from code or by pressing and dragging
/// along the slider (primary button or touch, while interactable; dragging starts at the first
/// movement, without the drag threshold).
///
/// Every value is clamped to the range before it is stored; with wholeNumbers it becomes the
/// nearest whole number inside the range (the range's low end when none lies inside). NaN
/// counts as the low end. setValue raises `onValueChanged` with the stored value only when it
/// differs from the shown one, and its listeners run inside the call; setValueWithoutNotify
/// changes it silently. Changing the range or wholeNumbers clamps the value again, raising the
/// event when that changes it.
///
/// `fillRect` (stretched from the start to the value) and `handleRect` (at the value) are
/// placed along the direction by their anchors; the pointer is measured in the rectangle of
/// the handle's parent (else the fill's parent, else the slider's own).
class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
    PHONESTORY_COMPONENT(Slider)
public:
    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void setMinValue(float value);
    void setMaxValue(float value);
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    void setValue(float value) { set(value, true); }
    void setValueWithoutNotify(float value) { set(value, false); }
    /// The value's place in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    void onCreate() override;
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onInitializePotentialDrag(PointerEventData& event) override;

private:
    float clampValue(float value) const;
    void set(float value, bool notify);
    void showValue();
    void setFromPointer(const PointerEventData& event);
    bool horizontal() const;
    bool reversed() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine::ui
