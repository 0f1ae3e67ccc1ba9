#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Toggle;
}

/// Ties a toggle to the opposite of the dialogue runtime's always-force-response-menu
/// setting: the toggle on means a single choice is taken at once. Nothing is stored.
///
/// Its listener is added at start, so the first enable sets the toggle without reacting to
/// it; every later enable that changes the toggle runs it.
class ForceResponseMenuToggle : public engine::Component {
    PHONESTORY_COMPONENT(ForceResponseMenuToggle)
public:
    /// The toggle; set in the scene. Without it the component does nothing (with a warning
    /// at start).
    engine::Ref<engine::ui::Toggle> forceResponseMenuToggle;

    /// Listener of the toggle: the setting becomes the opposite of `value`. Without a
    /// dialogue runtime: a warning, nothing set.
    void OnToggleChanged(bool value);

    /// Shows on exactly when the setting is off.
    void onEnable() override;
    void onStart() override;
};
