#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Ref.h"
#include "engine/ui/ChangeWatch.h"

namespace engine::ui {
class RichLabel;
}

namespace content {

/// Sizes its object to the text of `label` (on the object or below it), so that a chat bubble,
/// a post or a comment is as tall as its text, and a bubble as wide as its longest line up to
/// `maxTextWidth`. The label keeps the width it is laid out at; it is expected at the object's
/// top-left corner, `padding` in from each edge.
///
/// A frame fits again only when something that decides the size changed since the last fit:
/// the label's text or its font settings, the object's or the label's rectangle, the parent's
/// width (the UI scale changes it) or a field below. A label elsewhere than on the object or
/// its child is fitted every frame.
class FitToText : public engine::Component {
    PHONESTORY_COMPONENT(FitToText)
public:
    engine::Ref<engine::ui::RichLabel> label;
    /// Also fit the width: the object becomes as wide as the longest line plus padding.
    bool fitWidth = false;
    /// The width the label is laid out at when fitting the width.
    float maxTextWidth = 360.0f;
    /// When above 0: the most the object may take of its parent's width (0.75 for a bubble),
    /// which then sets the text width instead of `maxTextWidth`; the phone's width in canvas
    /// units follows the UI scale.
    float maxWidthShare = 0.0f;
    /// The least text width (a bubble's time must fit under a short line).
    float minTextWidth = 0.0f;
    float paddingX = 0.0f;
    float paddingY = 0.0f;
    /// Canvas units added below the text (a bubble's time row).
    float extraHeight = 0.0f;

    /// Fits now, whether or not anything changed.
    void fit();

    void onStart() override { fit(); }
    void onUpdate() override;

private:
    /// Lists what decides the fit; false when the label lies where no look can tell.
    bool look(engine::ui::RichLabel& text, engine::ui::RectTransform& own, float parentWidth);

    engine::NotCopied<engine::ui::ChangeWatch> watch_;
};

}  // namespace content
