#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Ref.h"
#include "engine/ui/ChangeWatch.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class RectTransform;

/// Scrolls a tall `content` up and down inside its own object's rectangle, the viewport, by
/// drag and by wheel. Clipping what lies outside the viewport is a mask's work, not this one's.
///
/// The content is anchored and pivoted at the viewport's top edge; its height is its
/// sizeDelta.y (a layout sets it). The scroll offset is the content's anchoredPosition.y in
/// canvas units, 0 showing the top; it is kept in 0..maxOffset() at every frame and move.
///
/// With `followEnd` the view jumps to the end when the content gains a child (a chat's new
/// line), and a view at its end stays there as the content grows or the viewport shrinks, so
/// the newest line stays in sight as lines arrive and type; a reader who scrolled back is left
/// there while a line types. A frame in which neither the content (its height
/// and offset) nor the viewport's height changed leaves the view as it is. The viewport needs a
/// graphic that takes pointer hits (a transparent image serves) for drags and wheel turns between
/// the children.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    PHONESTORY_COMPONENT(ScrollView)
public:
    Ref<RectTransform> content;
    /// Canvas units per wheel notch.
    float wheelStep = 80.0f;
    bool followEnd = true;

    /// The offset now, canvas units from the top.
    float offset() const;
    /// Sets the offset, limited to 0..maxOffset().
    void setOffset(float offset);
    /// How far the content can scroll: its height above the viewport's, 0 when it fits.
    float maxOffset() const;
    void scrollToEnd() { setOffset(maxOffset()); }

    void onStart() override;
    void onUpdate() override;
    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;
    void onScroll(PointerEventData& event) override;

private:
    /// Canvas units per screen pixel along y at the viewport.
    float unitsPerPixel() const;
    void look(float viewportHeight);

    float lastHeight_ = -1.0f;
    /// The end and the content's children at the last arrangement.
    float lastMaxOffset_ = 0.0f;
    std::size_t lastChildren_ = 0;
    NotCopied<ChangeWatch> watch_;
};

}  // namespace engine::ui
