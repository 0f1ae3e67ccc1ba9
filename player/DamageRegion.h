#pragma once

#include <vector>

#include <SDL2/SDL_rect.h>

namespace player {

/// The part of the screen that must be drawn again: a few rectangles in renderer pixels.
///
/// Rectangles that overlap are merged into their bounding box, and past MaxRectangles the whole
/// region becomes one bounding box, so redrawing stays a handful of clipped passes however
/// many things changed. Empty rectangles are ignored.
class DamageRegion {
public:
    static constexpr std::size_t MaxRectangles = 8;

    void add(const SDL_Rect& r);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rectangles() const { return rects_; }
    /// Covered pixels (the rectangles never overlap).
    long long area() const;

private:
    std::vector<SDL_Rect> rects_;
};

/// The overlap of two rectangles; empty (w or h 0) when they do not overlap.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b);
/// The bounding box of two rectangles; an empty one adds nothing.
SDL_Rect boundingBox(const SDL_Rect& a, const SDL_Rect& b);
inline bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

}  // namespace player
