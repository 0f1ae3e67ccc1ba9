/*
 * Works out where a sprite's pixels land in an image's local rectangle. `slices` yields pairs of
 * texture cut and local rectangle: a single pair placed by `drawnRect`, or a three by three grid
 * whose corners keep one scale on both axes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect Image::drawnRect(const Rect& rect, Vec2 pivot) const {
    if (!preserveAspect || !sprite || rect.width <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    const float spriteAspect = sprite->aspect();
    const float rectAspect = rect.width / rect.height;
    Rect out = rect;
    // A square sprite in a 200 by 100 rectangle takes the else branch: its width becomes 100, and
    // a pivot of 0.5 moves it right by half of the spare 100.
    if (spriteAspect > rectAspect) {
        out.height = rect.width / spriteAspect;
        out.y += (rect.height - out.height) * pivot.y;
    } else {
        out.width = rect.height * spriteAspect;
        out.x += (rect.width - out.width) * pivot.x;
    }
    return out;
}

Rect Image::drawnRect() {
    RectTransform& rt = rectTransform();
    return drawnRect(rt.rect(), rt.pivot);
}

void Image::slices(const Rect& rect, Vec2 pivot, std::vector<ImageSlice>& out) const {
    if (!sprite) {
        return;
    }
    const Rect& cut = sprite->rect();
    const SpriteBorder& border = sprite->border();
    if (type == ImageType::Simple || border.isZero()) {
        out.push_back({cut, drawnRect(rect, pivot)});
        return;
    }
    // Texture pixels to local units for the corners, shrunk alike when the two corners of an
    // axis would not fit side by side.
    const float multiplier =
        std::isfinite(pixelsPerUnitMultiplier) && pixelsPerUnitMultiplier > 0.0f
            ? pixelsPerUnitMultiplier
            : 1.0f;
    float unit = multiplier * 100.0f / sprite->pixelsPerUnit();
    const float across = (border.left + border.right) * unit;
    const float up = (border.bottom + border.top) * unit;
    if (across > rect.width && across > 0.0f) {
        unit *= std::max(0.0f, rect.width) / across;
    }
    if (up > rect.height && up > 0.0f) {
        // `up` was measured with the unshrunk unit, so the ratio starts from that unit again, and
        // the smaller result serves both axes. Borders of 20 at unit 1 in a 30 by 20 rectangle
        // give 0.75 across and 0.5 up, so corners are drawn 10 wide and high.
        unit = std::min(
            unit, multiplier * 100.0f / sprite->pixelsPerUnit() * std::max(0.0f, rect.height) / up);
    }
    // Column and row edges: in the texture x grows right and y grows down from the cut's top;
    // locally x grows right and y grows up from the rectangle's bottom.
    const float sx[4] = {cut.x, cut.x + border.left, cut.xMax() - border.right, cut.xMax()};
    // Runs from the bottom edge to the top with falling values, so row 0 is the bottom row in both
    // spaces and source heights are sy[row] - sy[row + 1].
    const float sy[4] = {cut.yMax(), cut.yMax() - border.bottom, cut.y + border.top, cut.y};
    const float lx[4] = {rect.x, rect.x + border.left * unit, rect.xMax() - border.right * unit,
                         rect.xMax()};
    const float ly[4] = {rect.y, rect.y + border.bottom * unit, rect.yMax() - border.top * unit,
                         rect.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect source{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            const Rect local{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            // A border side of zero leaves an empty row or column, which is dropped here.
            if (source.width > 0.0f && source.height > 0.0f && local.width > 0.0f &&
                local.height > 0.0f) {
                out.push_back({source, local});
            }
        }
    }
}

void Image::setNativeSize() {
    if (!sprite) {
        return;
    }
    RectTransform& rt = rectTransform();
    rt.anchorMax = rt.anchorMin;
    // A sprite 256 pixels wide at 200 pixels per unit becomes 128 canvas units wide.
    rt.sizeDelta = sprite->rect().size() * (100.0f / sprite->pixelsPerUnit());
}

}  // namespace engine::ui
