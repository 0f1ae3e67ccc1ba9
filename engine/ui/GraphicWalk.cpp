/*
 * Walks a canvas's object tree depth first and appends one record per enabled graphic, an object's
 * own graphics ahead of its descendants'. Each visit reads the object's components, derives its
 * placement from the parent's, then hands placement and group state down to the active children.
 */
#include "engine/ui/GraphicWalk.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void GraphicWalk::collect(const Canvas& canvas, std::vector<DrawnGraphic>& out) {
    scratch_.clear();
    visit(canvas.object(), nullptr, GroupState{}, canvas, out);
}

void GraphicWalk::visit(const SceneObject& object, const ScreenPlacement* parent, GroupState groups,
                        const Canvas& canvas, std::vector<DrawnGraphic>& out) {
    // Graphics wait in the scratch buffer until the object's own placement and groups are
    // known.
    const std::size_t mark = scratch_.size();
    const RectTransform* rt = nullptr;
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
                    // The group state is a by-value copy, so this change reaches the object's own
                    // graphics and its subtree but not its siblings.
                    groups = groups.below(*static_cast<const CanvasGroup*>(element));
                }
                break;
            case ElementKind::Graphic:
                if (element->isActiveAndEnabled()) {
                    scratch_.push_back(static_cast<Graphic*>(element));
                }
                break;
            case ElementKind::Canvas:
                break;
        }
    }
    // The null parent marks the canvas's own object, which takes the root placement even when it
    // has a RectTransform.
    const ScreenPlacement placement = parent == nullptr ? canvas.rootPlacement()
                                      : rt != nullptr   ? rt->placeIn(*parent)
                                                        : *parent;
    for (std::size_t i = mark; i < scratch_.size(); ++i) {
        out.push_back({scratch_[i], placement, groups});
    }
    // Dropping back to the mark before recursing lets the children reuse the same storage, since
    // shrinking a vector keeps its capacity.
    scratch_.resize(mark);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject& child = object.child(i);
        if (child.activeInHierarchy()) {
            visit(child, &placement, groups, canvas, out);
        }
    }
}

}  // namespace engine::ui
