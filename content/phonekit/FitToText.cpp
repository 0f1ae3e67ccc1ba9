/*
 * Measures the label's text and writes the resulting size to the object, and to the label when
 * that is a separate object. onUpdate gathers the inputs through look() and calls fit() only if
 * they differ from those kept by the last fit. fit() sets the text width first, lays the text out,
 * then derives width and height from the lines.
 */
#include "content/phonekit/FitToText.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

namespace content {

bool FitToText::look(engine::ui::RichLabel& text, engine::ui::RectTransform& own,
                     float parentWidth) {
    engine::ui::RectTransform& labelRect = text.rectTransform();
    // Only a label on this object or directly below it has all its deciding rectangles listed
    // here; between a deeper label and this object lie others that are not watched.
    if (&labelRect != &own && text.object().parent() != &object()) {
        return false;
    }
    engine::ui::ChangeWatch& watch = *watch_;
    watch.begin();
    watch.add(static_cast<const void*>(&text));
    watch.add(text.textRevision());
    watch.add(text.fontSize);
    watch.add(text.wordWrap);
    watch.add(text.lineSpacing);
    watch.add(static_cast<int>(text.alignment));
    watch.add(static_cast<const void*>(text.spriteAsset.get()));
    watch.add(static_cast<bool>(text.sheetResolver));
    watch.add(own);
    watch.add(labelRect);
    watch.add(parentWidth);
    watch.add(object().parent()->getComponent<engine::ui::RectTransform>() != nullptr);
    watch.add(fitWidth);
    watch.add(maxTextWidth);
    watch.add(maxWidthShare);
    watch.add(minTextWidth);
    watch.add(paddingX);
    watch.add(paddingY);
    watch.add(extraHeight);
    return true;
}

void FitToText::onUpdate() {
    engine::ui::RichLabel* text = label.get();
    auto* own = object().getComponent<engine::ui::RectTransform>();
    const engine::SceneObject* parentObject = object().parent();
    if (text == nullptr || own == nullptr || parentObject == nullptr) {
        // Without a label, rectangle or parent there is nothing to compare, so fit() is left to do
        // what it can.
        fit();
        return;
    }
    const float parentWidth = engine::ui::placementOf(*parentObject).rect.width;
    if (!look(*text, *own, parentWidth) || watch_->changed()) {
        fit();
    }
}

void FitToText::fit() {
    // Dropped first, so that a fit that returns early or cannot be watched leaves no old state to
    // match against.
    watch_->forget();
    engine::ui::RichLabel* text = label.get();
    auto* own = object().getComponent<engine::ui::RectTransform>();
    if (text == nullptr || own == nullptr) {
        return;
    }
    // One placement of the parent serves the share and the label's own rectangle: every
    // bubble of a long chat fits itself, and each placement walks up to the canvas.
    const engine::SceneObject* parentObject = object().parent();
    const engine::ui::ScreenPlacement parent =
        engine::ui::placementOf(parentObject != nullptr ? *parentObject : object());
    if (maxWidthShare > 0.0f && parentObject != nullptr &&
        parentObject->getComponent<engine::ui::RectTransform>() != nullptr) {
        // A parent 400 wide with share 0.75 and paddingX 12 gives 300 - 24 = 276. This overwrites
        // maxTextWidth, and never goes below minTextWidth.
        maxTextWidth = std::max(minTextWidth, parent.rect.width * maxWidthShare - 2.0f * paddingX);
    }
    auto& labelRect = text->rectTransform();
    if (fitWidth && &labelRect != own) {
        // Must come before the layout, which wraps the lines at the label's width.
        labelRect.sizeDelta.x = maxTextWidth;
    }
    const engine::TextLayout& layout = [&]() -> const engine::TextLayout& {
        if (parentObject == nullptr) {
            return text->layout();
        }
        const engine::ui::ScreenPlacement at = own->placeIn(parent);
        if (&labelRect == own) {
            return text->layoutIn(at.rect);
        }
        if (text->object().parent() == &object()) {
            return text->layoutIn(labelRect.placeIn(at).rect);
        }
        return text->layout();
    }();
    if (&labelRect != own) {
        labelRect.sizeDelta.y = layout.height;
    }
    if (fitWidth) {
        float widest = 0.0f;
        for (const engine::LineRecord& line : layout.lines) {
            widest = std::max(widest, line.width);
        }
        // With the 276 above, a longest line of 150 makes the object 174 wide, and a full one 300.
        // Where no share is set, maxTextWidth must not be less than minTextWidth, since std::clamp
        // needs ordered bounds.
        own->sizeDelta.x = std::clamp(widest, minTextWidth, maxTextWidth) + 2.0f * paddingX;
    }
    own->sizeDelta.y = layout.height + 2.0f * paddingY + extraHeight;
    // Looks after all sizes are written, so the fit's own changes do not cause another fit.
    if (parentObject != nullptr && look(*text, *own, parent.rect.width)) {
        watch_->keep();
    }
}

}  // namespace content
