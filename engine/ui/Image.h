#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

/// How an image fills its rectangle with its sprite.
enum class ImageType {
    /// The whole sprite stretched over the rectangle (or fitted, with preserveAspect).
    Simple,
    /// Nine parts cut by the sprite's border: the corners at their own size, the edges
    /// stretched along their side, the centre stretched both ways. For panels, buttons and
    /// bubbles that take any size without distorting their rounded corners.
    Sliced,
};

/// One part of an image to draw: a cut of the sprite's texture (texture pixels, top-left
/// origin, rows downward, as Sprite::rect) over a rectangle of the image's local space.
struct ImageSlice {
    Rect source{};
    Rect local{};
};

/// A picture (a sprite) or, without one, a rectangle of plain colour.
///
/// Plain data: set the fields directly.
class Image : public Graphic {
    PHONESTORY_COMPONENT(Image)
public:
    /// The picture; null draws a plain rectangle of the colour.
    std::shared_ptr<const Sprite> sprite;
    /// Draw the picture at its own aspect ratio inside the rectangle instead of stretching it.
    /// Simple images only.
    bool preserveAspect = false;
    /// Sliced needs a sprite with a border; without one the image draws as Simple.
    ImageType type = ImageType::Simple;
    /// Canvas units per sprite pixel of a sliced image's corners, on top of the sprite's own
    /// pixels per unit (a sprite of 100 pixels per unit gives one canvas unit per pixel at 1).
    float pixelsPerUnitMultiplier = 1.0f;

    /// Where the picture is drawn in the local space, for the rectangle `rect`: `rect` itself,
    /// or, with preserveAspect and a sprite, the largest rectangle of the sprite's aspect that
    /// fits in it, shifted so the pivot keeps its relative place (centred for a 0.5/0.5
    /// pivot). Pointer hits use the whole rectangle either way.
    Rect drawnRect(const Rect& rect, Vec2 pivot) const;
    /// drawnRect for the image's current RectTransform.
    Rect drawnRect();

    /// The parts that draw the image over the local rectangle `rect`, in draw order, appended
    /// to `out`: one part (the whole sprite over drawnRect) for a simple image, up to nine for a
    /// sliced one, leaving out parts of no area. When the rectangle is smaller than the two
    /// corners together, the corners shrink alike to fit. Nothing without a sprite.
    void slices(const Rect& rect, Vec2 pivot, std::vector<ImageSlice>& out) const;

    /// Sizes the rectangle to the sprite's pixels (a sprite of 100 pixels per unit gives one
    /// canvas unit per pixel). Does nothing without a sprite.
    void setNativeSize();
};

}  // namespace engine::ui
