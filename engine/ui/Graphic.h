#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/Element.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class RectTransform;

/// The base of everything a canvas draws: images, labels, and later rich labels.
///
/// A graphic is drawn, and can take pointer hits, while it is enabled, its object is active
/// and a root canvas lies above it. It is drawn with `color` × tint × the alpha of the canvas
/// groups above (see drawnColor). It takes a hit at a screen point when `raycastTarget` is on,
/// no canvas group above blocks raycasts, and `raycast` says the point's local position hits.
///
/// A graphic lives on an object with a RectTransform; when its object has none, one is added
/// when the graphic is created. Subclasses that override onCreate call Graphic::onCreate.
class Graphic : public Element {
public:
    Color color = Color::white();
    /// Takes pointer hits (and so blocks them from what lies beneath).
    bool raycastTarget = true;

    ElementKind elementKind() const final { return ElementKind::Graphic; }

    /// The hit test, in the graphic's local space: `localPoint` and `localRect` are canvas
    /// units from its RectTransform's pivot. By default the whole rectangle hits (edges
    /// included); subclasses may narrow it.
    virtual bool raycast(Vec2 localPoint, const Rect& localRect) const {
        return localRect.contains(localPoint);
    }

    /// The colour a button or other control lays over `color` for its state; white when none.
    const Color& tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    /// color × tint, with the alpha also multiplied by `groupAlpha` (the canvas groups above).
    Color drawnColor(float groupAlpha = 1.0f) const;

    /// The RectTransform of its object (added when missing).
    RectTransform& rectTransform();

    void onCreate() override;

private:
    Color tint_ = Color::white();
};

}  // namespace engine::ui
