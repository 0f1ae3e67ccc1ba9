/*
 * Cuts pictures out of a shared texture and refuses any cut whose numbers do not fit it.
 * fromTexture measures the whole texture and goes through create, so both ways of making a sprite
 * pass the same checks before the private constructor, which checks nothing itself. setBorder can
 * run later and keeps opposite edges from overlapping.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// name_ is declared before texture_, so it is initialised while `texture` still holds the pointer;
// with the two members swapped, this would read a moved-from pointer.
Sprite::Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : name_(texture->name()),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const Texture> texture, Rect rect,
                                       Vec2 pivot, float pixelsPerUnit) {
    if (!texture || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) {
        return nullptr;
    }
    // Comparisons with NaN are false, so a NaN field would slip past the range tests below without
    // this check.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) &&
                        std::isfinite(rect.width) && std::isfinite(rect.height);
    if (!finite || rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height())) {
        return nullptr;
    }
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<const Texture> texture, Vec2 pivot,
                                            float pixelsPerUnit) {
    if (!texture) {
        return nullptr;
    }
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height())};
    return create(std::move(texture), whole, pivot, pixelsPerUnit);
}

void Sprite::setBorder(SpriteBorder border) {
    const auto clampTo = [](float v, float most) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, most) : 0.0f;
    };
    // Left and bottom win over their opposites: in a cut 10 wide, left 7 and right 5 end as 7 and
    // 3. An infinite or NaN width becomes 0, not the maximum.
    border.left = clampTo(border.left, rect_.width);
    border.right = clampTo(border.right, rect_.width - border.left);
    border.bottom = clampTo(border.bottom, rect_.height);
    border.top = clampTo(border.top, rect_.height - border.bottom);
    border_ = border;
}

}  // namespace engine::ui
