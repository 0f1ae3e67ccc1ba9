#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

/// A diagnostic aid: logs its creation and every pointer click on its object with the
/// pointer's screen position, to find out which object takes a click.
class TMP_ClickTest : public engine::Component, public engine::ui::PointerClickHandler {
    PHONESTORY_COMPONENT(TMP_ClickTest)
public:
    void onCreate() override;
    /// Logs "[TMP_ClickTest] CLICK on <name> pos=(x, y)", two decimals, invariant culture.
    void onPointerClick(engine::ui::PointerEventData& event) override;
};
