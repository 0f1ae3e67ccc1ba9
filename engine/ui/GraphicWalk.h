#pragma once

#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;
class Element;
class Graphic;

/// One graphic of a canvas as it is drawn now.
struct DrawnGraphic {
    Graphic* graphic = nullptr;
    /// Its rectangle and the map from its local space to the screen.
    ScreenPlacement placement{};
    /// What the canvas groups above it allow (alpha, interactable, blocksRaycasts).
    GroupState groups{};
    /// The screen rectangle that the masks on its object and above it leave visible; nothing
    /// when no mask is there. Outside it the graphic is neither drawn nor hit. An empty
    /// rectangle hides the graphic wholly.
    std::optional<Rect> clip{};

    /// Whether `screenPosition` lies inside the clip (always, without one).
    bool visibleAt(Vec2 screenPosition) const;
};

/// Lists the graphics of a root canvas in draw order (hierarchy order: parents before
/// children, siblings in order), with their placements, groups and mask clips: the one walk behind
/// hit testing and drawing. Graphics that are disabled or on inactive objects are left out, and
/// so is everything on and below an object under a mask whose rectangle lies more than
/// MaskedOverhang canvas units outside the mask's clip (the lines of a long chat far out of
/// its viewport). The pointers are valid until the scene changes. Keeps a scratch buffer
/// between calls, so a walk that is repeated allocates nothing.
class GraphicWalk {
public:
    /// How far, in canvas units, what an object draws (its text's glyphs, its children) may
    /// reach past its own rectangle under a mask and still be drawn and hit where it reaches.
    static constexpr float MaskedOverhang = 64.0f;

    /// Appends the graphics under `canvas` (a root canvas) to `out`.
    void collect(const Canvas& canvas, std::vector<DrawnGraphic>& out);

    /// Calls `visit(const DrawnGraphic&)` for the graphics under `canvas` from the topmost
    /// down, the reverse of collect's order, until it returns false; false when it stopped
    /// so. A hit test that ends at the first graphic hit walks only what lies above it. The
    /// graphic passed is valid during the call; `visit` must not change the scene.
    template <class Visit>
    bool eachTopmostFirst(const Canvas& canvas, Visit&& visit) {
        scratch_.clear();
        return visitTopmostFirst(rootOf(canvas), nullptr, GroupState{}, std::nullopt, canvas,
                                 visit);
    }

private:
    /// What an object passes on to its children and its graphics.
    struct Level {
        ScreenPlacement placement{};
        GroupState groups{};
        std::optional<Rect> clip{};
        /// Where the object's graphics begin in the scratch buffer.
        std::size_t mark = 0;
    };

    static const SceneObject& rootOf(const Canvas& canvas);
    /// Places `object`, takes its groups and masks into `level` (which holds what its parent
    /// passes on) and appends its graphics to the scratch buffer; false when the object is
    /// left out with all below it (its graphics are then not appended).
    bool enter(const SceneObject& object, const ScreenPlacement* parent, Level& level,
               const Canvas& canvas);
    void visit(const SceneObject& object, const ScreenPlacement* parent, GroupState groups,
               std::optional<Rect> clip, const Canvas& canvas, std::vector<DrawnGraphic>& out);

    template <class Visit>
    bool visitTopmostFirst(const SceneObject& object, const ScreenPlacement* parent,
                           GroupState groups, std::optional<Rect> clip, const Canvas& canvas,
                           Visit& visit) {
        Level level{.groups = groups, .clip = clip};
        if (!enter(object, parent, level, canvas)) {
            return true;
        }
        // The children lie above the object's own graphics, later siblings above earlier ones;
        // the object's graphics stay in the scratch buffer below what the children add.
        bool going = true;
        for (std::size_t i = object.childCount(); going && i-- > 0;) {
            const SceneObject& child = object.child(i);
            if (child.activeInHierarchy()) {
                going = visitTopmostFirst(child, &level.placement, level.groups, level.clip, canvas,
                                          visit);
            }
        }
        for (std::size_t i = scratch_.size(); going && i-- > level.mark;) {
            going = visit(DrawnGraphic{scratch_[i], level.placement, level.groups, level.clip});
        }
        scratch_.resize(level.mark);
        return going;
    }

    std::vector<Graphic*> scratch_;
};

}  // namespace engine::ui
