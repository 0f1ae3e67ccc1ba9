#pragma once

#include <memory>
#include <string>

#include "engine/ui/Geometry.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

/// The widths of a sprite's unscaled edges, in texture pixels: a sliced image keeps its
/// corners at their size and stretches only the edges between them and the centre.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
    bool isZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

/// A picture cut from a rectangle of a texture, as images show it.
///
/// The rectangle is in texture pixels with its origin at the texture's top-left pixel and rows
/// growing downward (the order of image rows, as sprite-sheet glyph rectangles give it):
/// (rect.x, rect.y) is the top-left corner of the cut. The pivot is normalised within the cut
/// with y upward: (0, 0) its lower-left corner, (0.5, 0.5) its centre. `pixelsPerUnit` says
/// how many texture pixels make one unit of the sprite's own size.
///
/// Sprites are shared through shared_ptr<const Sprite>; only the name and the border can change
/// after making, and only through a non-const handle (the maker sets them on a fresh sprite
/// before handing it out).
class Sprite {
public:
    /// Cuts `rect` from `texture`. Gives null (a picture cannot be made) when the texture is
    /// missing, the rectangle is empty or not wholly inside the texture, or `pixelsPerUnit` is
    /// not a positive finite number. The sprite is named after the texture until renamed.
    static std::shared_ptr<Sprite> create(std::shared_ptr<const Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    /// The whole texture as one sprite.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<const Texture> texture,
                                               Vec2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = 100.0f);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The edges a sliced image keeps unscaled; zero by default. Each width is clamped to
    /// 0..the cut's size, and left + right (bottom + top) to the cut's width (height).
    const SpriteBorder& border() const { return border_; }
    void setBorder(SpriteBorder border);
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    /// The cut, in texture pixels (see the class comment for the origin).
    const Rect& rect() const { return rect_; }
    const Vec2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// The size in sprite units: rect size / pixelsPerUnit.
    Vec2 size() const { return rect_.size() / pixelsPerUnit_; }
    /// width / height of the cut.
    float aspect() const { return rect_.width / rect_.height; }

private:
    Sprite(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit);

    std::string name_;
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    SpriteBorder border_{};
};

}  // namespace engine::ui
