/*
 * Places the alert banner and fills its header anew each frame. Enabling the object stamps the
 * unscaled clock, and each update derives the banner's height on screen from the time passed since
 * then, so the slide runs in real time and restarts with each showing.
 */
#include "content/phonekit/AlertLook.h"

#include <algorithm>

#include "Scripts/TextMatching.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

namespace content {

void AlertLook::onEnable() {
    shownAt_ = engine().time().unscaledTime;
    // Run at once so that the banner already stands at its start position when it is enabled, not
    // at rest.
    onUpdate();
}

void AlertLook::onUpdate() {
    auto* rect = object().getComponent<engine::ui::RectTransform>();
    if (rect != nullptr) {
        const double t = std::clamp(
            (engine().time().unscaledTime - shownAt_) / std::max(0.01f, slideSeconds), 0.0, 1.0);
        // Eased out: fast at first, settling gently.
        const float eased = static_cast<float>(1.0 - (1.0 - t) * (1.0 - t));
        // With a height of 100 and restY -8, hidden is 108: y starts at 100, is 19 at half time
        // (eased 0.75) and ends at -8.
        const float hidden = rect->sizeDelta.y + 8.0f;
        rect->anchoredPosition.y = restY + hidden * (1.0f - eased);
    }
    const std::string text = alertText ? alertText->text() : std::string{};
    const char* app = "Messages";
    std::shared_ptr<const engine::ui::Sprite> icon = messagesIcon;
    if (TextMatching::containsIgnoreCase(text, "ZuRoze")) {
        app = "ZuRoze";
        icon = zurozeIcon;
    } else if (TextMatching::containsIgnoreCase(text, "gallery")) {
        app = "Gallery";
        icon = galleryIcon;
    }
    if (appName) {
        appName->setText(std::string("<b>") + app + "</b>  now");
    }
    if (appIcon) {
        appIcon->sprite = icon;
    }
}

}  // namespace content
