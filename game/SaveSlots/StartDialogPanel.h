#pragma once

#include "engine/core/Component.h"

/// Hides its own object before its first frame; scene wiring shows it later.
class StartDialogPanel : public engine::Component {
    PHONESTORY_COMPONENT(StartDialogPanel)
public:
    void onStart() override;
};
