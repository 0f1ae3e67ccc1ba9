#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class RichLabel;
}

namespace content {

/// Keeps a chat bubble's label a pointer target while its text holds a link. The bubble's
/// link opener (TMPImageLinkOpener) takes taps only while the label draws inline pictures,
/// which would leave web, gallery and panel links of a bubble without pictures untappable.
class TappableLinks : public engine::Component {
    PHONESTORY_COMPONENT(TappableLinks)
public:
    engine::Ref<engine::ui::RichLabel> label;

    void onUpdate() override;

private:
    // The text last looked at: a text's links are found once, not every frame for every
    // bubble of a long chat.
    std::string checked_;
};

}  // namespace content
