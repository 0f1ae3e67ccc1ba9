#pragma once

#include "engine/core/Component.h"

namespace content {

/// Stacks the active children of its object from the top edge down, `spacing` canvas units
/// apart, each at its own height (sizeDelta.y); a child's x position is left as it is, so a
/// bubble placed on the left or the right keeps its side. With `fitHeight` the object's own
/// height (sizeDelta.y) becomes the column's, so a scroll view or an outer column can place
/// it; the object must then not stretch vertically. Children are anchored and pivoted at the
/// top.
class ColumnLayout : public engine::Component {
    PHONESTORY_COMPONENT(ColumnLayout)
public:
    /// Canvas units between two children.
    float spacing = 10.0f;
    /// Canvas units above the first child and below the last.
    float padding = 10.0f;
    bool fitHeight = true;

    void arrange();

    void onStart() override { arrange(); }
    void onUpdate() override { arrange(); }
    void onChildrenChanged() override { arrange(); }
};

}  // namespace content
