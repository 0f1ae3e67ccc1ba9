#pragma once

#include <optional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class SceneObject;
}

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

private:
    void visit(const SceneObject& object, const ScreenPlacement* parent, GroupState groups,
               std::optional<Rect> clip, const Canvas& canvas, std::vector<DrawnGraphic>& out);

    std::vector<Graphic*> scratch_;
};

}  // namespace engine::ui
