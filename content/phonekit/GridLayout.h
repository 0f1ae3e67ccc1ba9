#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ChangeWatch.h"

namespace content {

/// Lays the active children of its object out in rows of `columns` square cells from the top
/// left, so that items the story has not unlocked leave no gaps, and fits its own height
/// (sizeDelta.y) to the rows for a scroll view. Children are anchored and pivoted at the
/// top left.
///
/// A frame arranges again only when something that decides the grid changed since it last
/// arranged: a child added, removed, activated or deactivated, a cell's size or place set by
/// someone else, its own width (the UI scale changes it) or height, `columns` or `spacing`.
class GridLayout : public engine::Component {
    PHONESTORY_COMPONENT(GridLayout)
public:
    int columns = 3;
    /// Canvas units between cells and around the grid.
    float spacing = 6.0f;
    /// Shown exactly while no cell is (the gallery before the story unlocks a picture).
    engine::Ref<engine::SceneObject> emptyHint;

    /// Arranges now, whether or not anything changed.
    void arrange();

    void onStart() override { arrange(); }
    void onUpdate() override;

private:
    void look(const engine::ui::RectTransform* own, float width);

    engine::NotCopied<engine::ui::ChangeWatch> watch_;
};

}  // namespace content
