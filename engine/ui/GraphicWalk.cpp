/*
 * Walks the active objects under a canvas depth first and turns each enabled graphic into a record
 * of its placement, group state and clip. `enter` does the work on one object for both this
 * forward walk and the header's topmost-first walk, so drawing and hit testing agree on what
 * shows. Both use `scratch_` as a stack: an object's graphics start at its mark and are cut off
 * again before the walk returns to its parent.
 */
#include "engine/ui/GraphicWalk.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// Rectangles that do not meet give zero size, never a negative one: x ranges 0..10 and 20..30 give
// lo 20 and hi 10, and hi is raised to 20.
Rect intersection(const Rect& a, const Rect& b) {
    const Vec2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    const Vec2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
    return Rect::fromMinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

/// Whether an object placed as `placement` lies so far outside `clip` that nothing of it or
/// below it can show there (see GraphicWalk::MaskedOverhang).
bool whollyOutside(const ScreenPlacement& placement, const Rect& clip) {
    // Written as a negation so that NaN lands here too; without a positive scale the object is
    // kept rather than judged by a meaningless reach.
    if (!(placement.scale > 0.0f)) {
        return false;
    }
    const Rect own = placement.screenRect();
    const float reach = GraphicWalk::MaskedOverhang * placement.scale;
    // At scale 2 the reach is 128 screen units, so an object whose right edge is at 100 is dropped
    // only when the clip starts beyond 228.
    return own.xMax() + reach < clip.xMin() || own.xMin() - reach > clip.xMax() ||
           own.yMax() + reach < clip.yMin() || own.yMin() - reach > clip.yMax();
}

}  // namespace

bool DrawnGraphic::visibleAt(Vec2 screenPosition) const {
    // Rect::contains counts edges as inside, so a clip of zero width would still accept points on
    // its line; the size tests rule that out.
    return !clip || (clip->width > 0.0f && clip->height > 0.0f && clip->contains(screenPosition));
}

const SceneObject& GraphicWalk::rootOf(const Canvas& canvas) {
    return canvas.object();
}

void GraphicWalk::collect(const Canvas& canvas, std::vector<DrawnGraphic>& out) {
    scratch_.clear();
    visit(canvas.object(), nullptr, GroupState{}, std::nullopt, canvas, out);
}

bool GraphicWalk::enter(const SceneObject& object, const ScreenPlacement* parent, Level& level,
                        const Canvas& canvas) {
    // Graphics wait in the scratch buffer until the object's own placement, groups and masks
    // are known.
    level.mark = scratch_.size();
    const RectTransform* rt = nullptr;
    bool masked = false;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Element* element = asElement(object.component(i));
        if (element == nullptr) {
            continue;
        }
        switch (element->elementKind()) {
            case ElementKind::RectTransform:
                if (rt == nullptr) {
                    rt = static_cast<const RectTransform*>(element);
                }
                break;
            case ElementKind::CanvasGroup:
                if (element->isActiveAndEnabled()) {
                    level.groups = level.groups.below(*static_cast<const CanvasGroup*>(element));
                }
                break;
            case ElementKind::Graphic:
                if (element->isActiveAndEnabled()) {
                    scratch_.push_back(static_cast<Graphic*>(element));
                }
                break;
            case ElementKind::Mask:
                masked = masked || element->isActiveAndEnabled();
                break;
            case ElementKind::Canvas:
                break;
        }
    }
    // The walk's first object takes the canvas's own placement; below it, an object without a
    // RectTransform shares its parent's.
    level.placement = parent == nullptr ? canvas.rootPlacement()
                      : rt != nullptr   ? rt->placeIn(*parent)
                                        : *parent;
    if (level.clip && whollyOutside(level.placement, *level.clip)) {
        // A list item scrolled far out of its viewport: neither drawn nor hit, nor worth a
        // visit of what lies below it.
        scratch_.resize(level.mark);
        return false;
    }
    // The object's own mask also clips its own graphics, and nested masks can only narrow: 0..100
    // met by 50..150 leaves 50..100.
    if (masked) {
        const Rect own = level.placement.screenRect();
        level.clip = level.clip ? intersection(*level.clip, own) : own;
    }
    return true;
}

void GraphicWalk::visit(const SceneObject& object, const ScreenPlacement* parent, GroupState groups,
                        std::optional<Rect> clip, const Canvas& canvas,
                        std::vector<DrawnGraphic>& out) {
    Level level{.groups = groups, .clip = clip};
    if (!enter(object, parent, level, canvas)) {
        return;
    }
    // Emitted before the children are visited, which puts parents beneath them in draw order.
    for (std::size_t i = level.mark; i < scratch_.size(); ++i) {
        out.push_back({scratch_[i], level.placement, level.groups, level.clip});
    }
    scratch_.resize(level.mark);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject& child = object.child(i);
        if (child.activeInHierarchy()) {
            visit(child, &level.placement, level.groups, level.clip, canvas, out);
        }
    }
}

}  // namespace engine::ui
