#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/ui/ChangeWatch.h"

namespace content {

/// Stacks the active children of its object from the top edge down, `spacing` canvas units
/// apart, each at its own height (sizeDelta.y); a child's x position is left as it is, so a
/// bubble placed on the left or the right keeps its side. With `fitHeight` the object's own
/// height (sizeDelta.y) becomes the column's, so a scroll view or an outer column can place
/// it; the object must then not stretch vertically. Children are anchored and pivoted at the
/// top.
///
/// A frame arranges again only when something that decides the column changed since it last
/// arranged: a child added, removed, activated, deactivated or resized, a child's or its own
/// position or height set by someone else, or the spacing, padding or fitHeight.
class ColumnLayout : public engine::Component {
    PHONESTORY_COMPONENT(ColumnLayout)
public:
    /// Canvas units between two children.
    float spacing = 10.0f;
    /// Canvas units above the first child and below the last.
    float padding = 10.0f;
    bool fitHeight = true;

    /// Arranges now, whether or not anything changed.
    void arrange();

    void onStart() override { arrange(); }
    void onUpdate() override;
    void onChildrenChanged() override { arrange(); }

private:
    void look();

    engine::NotCopied<engine::ui::ChangeWatch> watch_;
};

}  // namespace content
