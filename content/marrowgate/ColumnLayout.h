#pragma once

#include "engine/core/Component.h"

namespace content {

/// Stacks the active children of its object from the top edge down, `spacing` canvas units
/// apart, each at its own height (sizeDelta.y); a child's x position is left as it is, so a
/// template placed on the left or the right keeps its side. When the column is taller than
/// the object, it is shifted up so that its last child ends on the bottom edge: the newest
/// chat bubble stays in sight. Children are expected to be anchored and pivoted at the top.
class ColumnLayout : public engine::Component {
    PHONESTORY_COMPONENT(ColumnLayout)
public:
    /// Canvas units between two children and above the first.
    float spacing = 10.0f;

    void arrange();

    void onStart() override { arrange(); }
    void onUpdate() override { arrange(); }
    void onChildrenChanged() override { arrange(); }
};

}  // namespace content
