#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

/// Turns the pointer entering and leaving its object into two events for the scene's
/// listeners. The object needs a graphic that takes pointer hits.
class HoverEvents : public engine::Component,
                    public engine::ui::PointerEnterHandler,
                    public engine::ui::PointerExitHandler {
    PHONESTORY_COMPONENT(HoverEvents)
public:
    /// Raised when the pointer enters the object.
    engine::ui::UIEvent<> OnHover;
    /// Raised when the pointer leaves the object.
    engine::ui::UIEvent<> OnHoverEnd;

    void onPointerEnter(engine::ui::PointerEventData& event) override;
    void onPointerExit(engine::ui::PointerEventData& event) override;
};
