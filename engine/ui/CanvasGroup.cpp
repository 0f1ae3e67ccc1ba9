/*
 * Folds the canvas groups around an object into one alpha and two flags. One method extends a
 * known parent state by a single group; the other walks from the object upwards and multiplies as
 * it goes, so alphas of 0.5 and 0.8 give 0.4.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

GroupState GroupState::below(const CanvasGroup& group) const {
    if (group.ignoreParentGroups) {
        return {group.alpha, group.interactable, group.blocksRaycasts};
    }
    return {alpha * group.alpha, interactable && group.interactable,
            blocksRaycasts && group.blocksRaycasts};
}

GroupState GroupState::of(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        bool stop = false;
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const Element* element = asElement(o->component(i));
            if (element == nullptr || element->elementKind() != ElementKind::CanvasGroup ||
                !element->isActiveAndEnabled()) {
                continue;
            }
            const auto* group = static_cast<const CanvasGroup*>(element);
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Only noted here, so further groups on the same object still count; the walk ends
            // before the parent.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return state;
}

}  // namespace engine::ui
