/*
 * Fits a sprite inside a rectangle without distorting it, and sizes a RectTransform from a
 * sprite's pixels.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect Image::drawnRect(const Rect& rect, Vec2 pivot) const {
    if (!preserveAspect || !sprite || rect.width <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    const float spriteAspect = sprite->aspect();
    const float rectAspect = rect.width / rect.height;
    Rect out = rect;
    // A sprite of aspect 2 in a 100 by 100 rectangle keeps width 100 and gets height 50; with
    // pivot.y 0.5, y rises by 25.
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

void Image::setNativeSize() {
    if (!sprite) {
        return;
    }
    RectTransform& rt = rectTransform();
    // sizeDelta equals the full size only when the anchors coincide, so they are collapsed first.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = sprite->rect().size() * (100.0f / sprite->pixelsPerUnit());
}

}  // namespace engine::ui
