#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

/// A picture (a sprite) or, without one, a rectangle of plain colour.
///
/// Plain data: set the fields directly.
class Image : public Graphic {
    PHONESTORY_COMPONENT(Image)
public:
    /// The picture; null draws a plain rectangle of the colour.
    std::shared_ptr<const Sprite> sprite;
    /// Draw the picture at its own aspect ratio inside the rectangle instead of stretching it.
    bool preserveAspect = false;

    /// Where the picture is drawn in the local space, for the rectangle `rect`: `rect` itself,
    /// or, with preserveAspect and a sprite, the largest rectangle of the sprite's aspect that
    /// fits in it, shifted so the pivot keeps its relative place (centred for a 0.5/0.5
    /// pivot). Pointer hits use the whole rectangle either way.
    Rect drawnRect(const Rect& rect, Vec2 pivot) const;
    /// drawnRect for the image's current RectTransform.
    Rect drawnRect();

    /// Sizes the rectangle to the sprite's pixels (a sprite of 100 pixels per unit gives one
    /// canvas unit per pixel). Does nothing without a sprite.
    void setNativeSize();
};

}  // namespace engine::ui
