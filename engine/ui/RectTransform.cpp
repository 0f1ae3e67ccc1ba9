#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"

namespace engine::ui {

std::optional<Vec2> ScreenPlacement::toLocal(Vec2 screen) const {
    if (scale == 0.0f) {
        return std::nullopt;
    }
    return (screen - origin) / scale;
}

Rect ScreenPlacement::screenRect() const {
    return Rect::fromMinMax(toScreen(rect.min()), toScreen(rect.max()));
}

namespace {

ScreenPlacement screenPlacement(Engine& engine) {
    const float w = static_cast<float>(engine.application().screenWidth());
    const float h = static_cast<float>(engine.application().screenHeight());
    return {Rect{0.0f, 0.0f, w, h}, Vec2{}, 1.0f};
}

/// The object's first rect transform and whether it holds an enabled canvas, in one pass over
/// its components: placements are asked for many times a frame (every rich label's layout
/// asks for its width), and a type test per component per ancestor was most of their cost.
struct Layers {
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
};

Layers layersOf(const SceneObject& object) {
    Layers out;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Element* element = asElement(object.component(i));
        if (element == nullptr) {
            continue;
        }
        if (element->elementKind() == ElementKind::RectTransform && out.rect == nullptr) {
            out.rect = static_cast<const RectTransform*>(element);
        } else if (element->elementKind() == ElementKind::Canvas && out.canvas == nullptr) {
            const auto* canvas = static_cast<const Canvas*>(element);
            if (canvas->enabled()) {
                out.canvas = canvas;
            }
        }
    }
    return out;
}

/// Places `object` from the top of its hierarchy down; `rooted` tells whether the topmost
/// enabled canvas (the root canvas, placed by its own rules) was met above or at it.
ScreenPlacement placeFromTop(const SceneObject& object, bool& rooted) {
    ScreenPlacement placement = object.parent() != nullptr ? placeFromTop(*object.parent(), rooted)
                                                           : screenPlacement(object.engine());
    const Layers layers = layersOf(object);
    if (!rooted && layers.canvas != nullptr) {
        rooted = true;
        return layers.canvas->rootPlacement();
    }
    return layers.rect != nullptr ? layers.rect->placeIn(placement) : placement;
}

}  // namespace

ScreenPlacement placementOf(const SceneObject& object) {
    bool rooted = false;
    return placeFromTop(object, rooted);
}

ScreenPlacement RectTransform::placement() const {
    return placementOf(object());
}

// Example on x: a parent from 0 to 200 with origin 0 and scale 2, anchors 0 and 1, pivot 0.5,
// sizeDelta -20 and anchoredPosition 0. The span is 200, the size 180 and the pivot sits at 100,
// so the local rectangle runs from -90 to 90 and its origin is at screen x 200.
ScreenPlacement RectTransform::placeIn(const ScreenPlacement& parent) const {
    const Vec2 parentMin = parent.rect.min();
    const Vec2 parentSize = parent.rect.size();
    const Vec2 aMin = parentMin + parentSize.scaled(anchorMin);
    const Vec2 aMax = parentMin + parentSize.scaled(anchorMax);
    const Vec2 span = aMax - aMin;
    const Vec2 size = span + sizeDelta;
    const Vec2 pivotAt = aMin + span.scaled(pivot) + anchoredPosition;
    ScreenPlacement out;
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    out.origin = parent.toScreen(pivotAt);
    // Scale multiplies down the chain while rect stays unscaled, so children are laid out in
    // unscaled units.
    out.scale = parent.scale * localScale;
    return out;
}

std::optional<Vec2> RectTransform::screenPointToLocalPoint(Vec2 screenPoint,
                                                           const Camera* /*camera*/) const {
    return placement().toLocal(screenPoint);
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint, const Camera* /*camera*/) const {
    const ScreenPlacement p = placement();
    const auto local = p.toLocal(screenPoint);
    // A scale of 0 gives no local point, so such a rectangle contains nothing.
    return local && p.rect.contains(*local);
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta.scaled(pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta.scaled(Vec2{1.0f, 1.0f} - pivot);
}

// The size shrinks by the offset and the pivot moves by the share that keeps the upper-right
// corner still. With pivot 0.5, size 100 and position 0, moving the minimum from -50 to -30 gives
// size 80 and position 10, and the maximum stays 50.
void RectTransform::setOffsetMin(Vec2 value) {
    const Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset.scaled(Vec2{1.0f, 1.0f} - pivot);
}

void RectTransform::setOffsetMax(Vec2 value) {
    const Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset.scaled(pivot);
}

void RectTransform::stretchToParent(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    setOffsetMin(insetMin);
    // Negated because a positive inset moves the upper-right corner inward. Insets of 10 on both
    // sides end with a sizeDelta of -20.
    setOffsetMax(-insetMax);
}

}  // namespace engine::ui
