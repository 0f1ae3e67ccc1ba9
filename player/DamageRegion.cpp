/*
 * Collects changed screen areas as a short list of rectangles that never overlap. Each added
 * rectangle absorbs those it overlaps, and a list grown too long collapses into one box. Both
 * steps may cover pixels that did not change, but never drop one that did.
 */
#include "player/DamageRegion.h"

#include <algorithm>

namespace player {

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    // Edges that merely touch do not count: x 0 with w 10 and x 10 give right 10 and left 10, so
    // the result is empty.
    if (right <= left || bottom <= top) {
        return {left, top, 0, 0};
    }
    return {left, top, right - left, bottom - top};
}

SDL_Rect boundingBox(const SDL_Rect& a, const SDL_Rect& b) {
    if (isEmpty(a)) {
        return b;
    }
    if (isEmpty(b)) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

void DamageRegion::add(const SDL_Rect& r) {
    if (isEmpty(r)) {
        return;
    }
    SDL_Rect merged = r;
    // A merged box may reach rectangles the first one did not: merge until none overlaps.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!isEmpty(intersection(rects_[i], merged))) {
                merged = boundingBox(rects_[i], merged);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                // The erase shifted the list and the box has grown, so the scan starts over. With
                // {0,0,10,10} and {12,0,2,2} stored, adding {5,5,10,10} first gives {0,0,15,15},
                // which then takes in the second one. Every restart removes a rectangle, so the
                // loop ends.
                break;
            }
        }
    }
    rects_.push_back(merged);
    // Checked after the push, so the ninth separate rectangle triggers the collapse.
    if (rects_.size() > MaxRectangles) {
        SDL_Rect all = rects_.front();
        for (const SDL_Rect& each : rects_) {
            all = boundingBox(all, each);
        }
        rects_.assign(1, all);
    }
}

long long DamageRegion::area() const {
    long long sum = 0;
    for (const SDL_Rect& r : rects_) {
        // Widened before multiplying, so the product cannot overflow int.
        sum += static_cast<long long>(r.w) * r.h;
    }
    return sum;
}

}  // namespace player
