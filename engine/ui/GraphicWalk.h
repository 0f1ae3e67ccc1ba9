#pragma once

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
};

/// Lists the graphics of a root canvas in draw order (hierarchy order: parents before
/// children, siblings in order), with their placements: the one walk behind hit testing and
/// drawing. Graphics that are disabled or on inactive objects are left out. The pointers are
/// valid until the scene changes. Keeps a scratch buffer between calls, so a walk that is
/// repeated allocates nothing.
class GraphicWalk {
public:
    /// Appends the graphics under `canvas` (a root canvas) to `out`.
    void collect(const Canvas& canvas, std::vector<DrawnGraphic>& out);

private:
    void visit(const SceneObject& object, const ScreenPlacement* parent, GroupState groups,
               const Canvas& canvas, std::vector<DrawnGraphic>& out);

    std::vector<Graphic*> scratch_;
};

}  // namespace engine::ui
