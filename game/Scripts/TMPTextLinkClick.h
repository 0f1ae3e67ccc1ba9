#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RichLabel.h"

/// Link taps for a rich label without inline pictures: a web address opens in the browser,
/// any other identifier but "ID" is raised on TMPImageLinkOpener's clicked-link event. The
/// label is made a pointer target when the component is created.
class TMPTextLinkClick : public engine::Component, public engine::ui::PointerClickHandler {
    PHONESTORY_COMPONENT(TMPTextLinkClick)
public:
    /// Camera for the link hit test; empty for a canvas drawn over the screen.
    engine::Ref<engine::ui::Camera> uiCamera;

    void onCreate() override;
    void onPointerClick(engine::ui::PointerEventData& event) override;

private:
    engine::Ref<engine::ui::RichLabel> label;
};
