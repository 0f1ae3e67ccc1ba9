/*
 * Keeps a count of enabled masks per engine and works out an object's visible rectangle by walking
 * from it up through its parents, intersecting the screen rectangles of the active masks on the
 * way.
 */
#include "player/RectMask.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace player {

void RectMask::onEnable() {
    // Relies on each enable being matched by one disable; otherwise the count drifts.
    ++RectMaskCount::of(engine()).count;
}

void RectMask::onDisable() {
    --RectMaskCount::of(engine()).count;
}

RectMaskCount& RectMaskCount::of(engine::Engine& engine) {
    return engine.service<RectMaskCount>();
}

std::optional<engine::ui::Rect> clipRectOf(const engine::SceneObject& object) {
    std::optional<engine::ui::Rect> clip;
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent()) {
        const RectMask* mask = o->getComponent<RectMask>();
        if (mask == nullptr || !mask->isActiveAndEnabled()) {
            continue;
        }
        const engine::ui::Rect r = engine::ui::placementOf(*o).screenRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const engine::ui::Vec2 lo{std::max(clip->xMin(), r.xMin()),
                                  std::max(clip->yMin(), r.yMin())};
        const engine::ui::Vec2 hi{std::min(clip->xMax(), r.xMax()),
                                  std::min(clip->yMax(), r.yMax())};
        // Masks that do not overlap give an empty rectangle, not an inverted one: x ranges 0..100
        // and 150..200 become 150..150.
        clip = engine::ui::Rect::fromMinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    }
    return clip;
}

}  // namespace player
