#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

enum class ScaleMode {
    /// The canvas scale is `scaleFactor`, whatever the screen.
    ConstantPixelSize,
    /// The canvas scale follows the screen against `referenceResolution`.
    ScaleWithScreenSize,
};

enum class ScreenMatchMode {
    /// Blends matching the width and matching the height by `matchWidthOrHeight`.
    MatchWidthOrHeight,
    /// The canvas is at least the reference size on both axes (the smaller ratio).
    Expand,
    /// The canvas is at most the reference size on both axes (the larger ratio).
    Shrink,
};

/// Sets the scale of the Canvas on its object: how many screen pixels make one canvas unit.
///
/// With ScaleWithScreenSize and MatchWidthOrHeight the scale is
///   2 ^ lerp(log2(screenWidth / reference.x), log2(screenHeight / reference.y), m)
/// with m = matchWidthOrHeight clamped to 0..1: m = 0 fits the reference width to the screen,
/// m = 1 the reference height, values between blend the two on a logarithmic scale. A
/// reference or screen size that is not positive gives scale 1. The scale is computed when
/// asked for, so a new reference resolution counts at once.
///
/// Plain data: set the fields directly.
class CanvasScaler final : public Component {
    PHONESTORY_COMPONENT(CanvasScaler)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// Canvas units of the screen the layout was made for.
    Vec2 referenceResolution{540.0f, 960.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    /// The scale under ConstantPixelSize; values that are not positive count as 1.
    float scaleFactor = 1.0f;

    /// The canvas scale on a screen of the given size in pixels. Always positive.
    float scaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine::ui
