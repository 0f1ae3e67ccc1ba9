#pragma once

#include <optional>

#include "engine/ui/Element.h"
#include "engine/ui/Geometry.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Camera;

/// Where a rectangle lies on the screen: its local rectangle (canvas units, measured from its
/// pivot, y upward) and the map from its local space to screen pixels,
/// screen = origin + local × scale. Screen pixels have their origin at the lower-left corner
/// of the screen, y upward.
struct ScreenPlacement {
    Rect rect{};
    Vec2 origin{};
    float scale = 1.0f;

    Vec2 toScreen(Vec2 local) const { return origin + local * scale; }
    /// The local point under a screen point; none when the scale is 0 (nothing to invert).
    std::optional<Vec2> toLocal(Vec2 screen) const;
    Rect screenRect() const;
};

/// The rectangle of a UI object, laid out in its parent's rectangle.
///
/// The anchors are fractions of the parent's rectangle (0 its left or bottom edge, 1 its right
/// or top edge). With both anchors at one point the rectangle has the size `sizeDelta`; with
/// anchors apart on an axis its size on that axis is the distance between the anchors plus
/// `sizeDelta`. The pivot is a fraction of the rectangle itself; `anchoredPosition` is where
/// the pivot lies from the point that the pivot picks between the two anchors. Lengths are
/// canvas units of the parent. `localScale` scales the rectangle and everything under it about
/// its pivot (uniform on both axes).
///
/// The rectangle of an object that has a root Canvas is the canvas (it covers the screen; its
/// anchors, position and size are ignored; only the pivot counts). An object without a
/// RectTransform between UI objects passes its parent's rectangle on unchanged. An object
/// with no canvas above it is laid out in the screen's rectangle at scale 1.
///
/// Plain data: set the fields directly. Every query computes from the current fields, walking
/// the parent chain, so changes count at once.
class RectTransform final : public Element {
    PHONESTORY_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};
    float localScale = 1.0f;

    ElementKind elementKind() const override { return ElementKind::RectTransform; }

    /// The local rectangle in canvas units, measured from the pivot (before localScale).
    Rect rect() const { return placement().rect; }
    /// The local rectangle and its map to the screen.
    ScreenPlacement placement() const;
    /// The rectangle on the screen, in pixels.
    Rect screenRect() const { return placement().screenRect(); }
    /// Lays this rectangle out in a parent placed as `parent`.
    ScreenPlacement placeIn(const ScreenPlacement& parent) const;

    /// The local point (canvas units from the pivot) under a screen point; none when the
    /// rectangle is scaled to nothing. `camera` may be null (screen-space canvases).
    std::optional<Vec2> screenPointToLocalPoint(Vec2 screenPoint,
                                                const Camera* camera = nullptr) const;
    Vec2 localPointToScreenPoint(Vec2 localPoint) const { return placement().toScreen(localPoint); }
    bool containsScreenPoint(Vec2 screenPoint, const Camera* camera = nullptr) const;

    /// The lower-left corner's offset from the lower-left anchor, and the upper-right corner's
    /// from the upper-right anchor (canvas units). Setting one keeps the other corner in place.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 value);
    void setOffsetMax(Vec2 value);
    /// Anchors at the parent's corners, inset by the given margins (canvas units).
    void stretchToParent(Vec2 insetMin = {}, Vec2 insetMax = {});
};

/// The placement of an object's rectangle, following the rules of RectTransform.
ScreenPlacement placementOf(const SceneObject& object);

}  // namespace engine::ui
