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
            const auto* group = dynamic_cast<const CanvasGroup*>(&o->component(i));
            if (group != nullptr && group->isActiveAndEnabled()) {
                state.alpha *= group->alpha;
                state.interactable = state.interactable && group->interactable;
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
                stop = stop || group->ignoreParentGroups;
            }
        }
        if (stop) {
            break;
        }
    }
    return state;
}

}  // namespace engine::ui
