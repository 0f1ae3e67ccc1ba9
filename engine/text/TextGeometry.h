#pragma once

#include <cstdint>

namespace engine {

/// A point in label-local coordinates: canvas units, origin at the top-left corner of the
/// label's rectangle, x growing to the right, y growing downward.
///
/// From a rectangle-transform local point q (canvas units, y upward, measured from the pivot) of
/// a rectangle whose lower-left corner lies at (xMin, yMin) and whose top at yMax, also from the
/// pivot: label-local = (q.x - xMin, yMax - q.y). A screen point goes through the canvas scale
/// into the rectangle's local space first; the text layout never sees screen pixels.
struct TextPoint {
    float x = 0.0f;
    float y = 0.0f;
};

/// An axis-aligned rectangle in label-local coordinates (see TextPoint): (x, y) is its
/// top-left corner. It contains the points with x <= px < x + width and y <= py < y + height,
/// so neighbouring rectangles never both contain a point on their shared edge.
struct TextRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool contains(TextPoint p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

/// An integer rectangle on a texture in pixels: (x, y) is its top-left corner counted from
/// the texture's top-left pixel, rows growing downward (the order of image rows in memory).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace engine
