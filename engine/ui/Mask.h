#pragma once

#include "engine/ui/Element.h"

namespace engine::ui {

/// Clips everything below its object to the object's rectangle: the viewport of a scrolling
/// list. Drawing and pointer hits alike: a list item scrolled out of the viewport is neither
/// drawn nor takes a tap where it would be.
///
/// Masks nest: a graphic is clipped to every enabled mask on its own object and above it, that
/// is, to the intersection of their screen rectangles. Only enabled masks on active objects
/// count. The mask draws nothing itself; give its object an Image for a background. Below a
/// mask, an object more than GraphicWalk::MaskedOverhang canvas units outside the clip is
/// skipped with all below it, so what an object draws must keep that close to its rectangle.
///
/// Plain data: no fields.
class Mask final : public Element {
    PHONESTORY_COMPONENT(Mask)
public:
    ElementKind elementKind() const override { return ElementKind::Mask; }
};

}  // namespace engine::ui
