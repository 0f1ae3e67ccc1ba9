#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class RichLabel;
}  // namespace engine::ui

namespace content {

/// The alert banner as a phone's notification: it slides in from above the screen's top edge
/// each time it is shown, and its header shows the app the alert leads to (ZuRoze when the
/// text names it, the gallery when it names that, else Messages) with that app's icon.
class AlertLook : public engine::Component {
    PHONESTORY_COMPONENT(AlertLook)
public:
    engine::Ref<engine::ui::RichLabel> alertText;
    engine::Ref<engine::ui::Image> appIcon;
    engine::Ref<engine::ui::RichLabel> appName;
    std::shared_ptr<const engine::ui::Sprite> messagesIcon;
    std::shared_ptr<const engine::ui::Sprite> zurozeIcon;
    std::shared_ptr<const engine::ui::Sprite> galleryIcon;
    /// Where the banner rests (its anchored y) and how long the slide takes, in seconds of
    /// real time.
    float restY = -8.0f;
    float slideSeconds = 0.25f;

    void onEnable() override;
    void onUpdate() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace content
