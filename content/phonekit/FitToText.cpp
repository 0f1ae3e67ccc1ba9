#include "content/phonekit/FitToText.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

namespace content {

void FitToText::fit() {
    engine::ui::RichLabel* text = label.get();
    auto* own = object().getComponent<engine::ui::RectTransform>();
    if (text == nullptr || own == nullptr) {
        return;
    }
    if (maxWidthShare > 0.0f && object().parent() != nullptr) {
        if (auto* parent = object().parent()->getComponent<engine::ui::RectTransform>()) {
            maxTextWidth =
                std::max(minTextWidth, parent->rect().width * maxWidthShare - 2.0f * paddingX);
        }
    }
    auto& labelRect = text->rectTransform();
    if (fitWidth && &labelRect != own) {
        labelRect.sizeDelta.x = maxTextWidth;
    }
    const engine::TextLayout& layout = text->layout();
    if (&labelRect != own) {
        labelRect.sizeDelta.y = layout.height;
    }
    if (fitWidth) {
        float widest = 0.0f;
        for (const engine::LineRecord& line : layout.lines) {
            widest = std::max(widest, line.width);
        }
        own->sizeDelta.x = std::clamp(widest, minTextWidth, maxTextWidth) + 2.0f * paddingX;
    }
    own->sizeDelta.y = layout.height + 2.0f * paddingY + extraHeight;
}

}  // namespace content
