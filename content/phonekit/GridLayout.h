#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace content {

/// Lays the active children of its object out in rows of `columns` square cells from the top
/// left, so that items the story has not unlocked leave no gaps, and fits its own height
/// (sizeDelta.y) to the rows for a scroll view. Children are anchored and pivoted at the
/// top left.
class GridLayout : public engine::Component {
    PHONESTORY_COMPONENT(GridLayout)
public:
    int columns = 3;
    /// Canvas units between cells and around the grid.
    float spacing = 6.0f;
    /// Shown exactly while no cell is (the gallery before the story unlocks a picture).
    engine::Ref<engine::SceneObject> emptyHint;

    void arrange();

    void onStart() override { arrange(); }
    void onUpdate() override { arrange(); }
};

}  // namespace content
