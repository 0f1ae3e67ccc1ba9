#pragma once

#include "engine/ui/Element.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

/// Settings that reach everything below an object: the alpha its graphics are drawn with,
/// whether its controls take input, whether its graphics take pointer hits. Game code adds one
/// on demand (`addComponent<CanvasGroup>()`) to fade or lock a part of the UI.
///
/// Groups nest: alphas multiply, and interactable and blocksRaycasts hold below a group only
/// when they hold for it and for every group above it, up to and including the nearest group
/// with `ignoreParentGroups`. Only enabled groups on active objects count.
///
/// Plain data: set the fields directly; they count at the next draw, hit test or input check.
class CanvasGroup final : public Element {
    PHONESTORY_COMPONENT(CanvasGroup)
public:
    /// Multiplies the alpha of every graphic below; nominally 0..1.
    float alpha = 1.0f;
    /// Off: buttons, toggles, sliders and dropdowns below ignore input (they still block hits).
    bool interactable = true;
    /// Off: graphics below take no pointer hits; the pointer reaches what lies beneath.
    bool blocksRaycasts = true;
    /// On: the groups above this one do not count below it.
    bool ignoreParentGroups = false;

    ElementKind elementKind() const override { return ElementKind::CanvasGroup; }
};

/// What the canvas groups on an object and above it allow.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The state below `group`, for a parent state `*this`.
    GroupState below(const CanvasGroup& group) const;
    /// The combined groups on `object` and above it.
    static GroupState of(const SceneObject& object);
};

}  // namespace engine::ui
