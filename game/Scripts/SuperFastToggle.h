#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Toggle;
}

/// Ties a toggle to super-fast text: while it is on, both typewriter speeds of the chat
/// (non-player and player lines) are 999 characters per second; switching it off brings back
/// the speed of the stored text-speed position. Nothing is stored: the value 999 in the
/// non-player speed is the only record of super-fast.
///
/// Its listener is added at start, so the first enable (which comes before the start) sets
/// the toggle without reacting to it; every later enable that changes the toggle runs it.
class SuperFastToggle : public engine::Component {
    PHONESTORY_COMPONENT(SuperFastToggle)
public:
    /// Characters per second that mean super-fast.
    static constexpr double SuperFastCharsPerSecond = 999.0;

    /// The toggle; set in the scene. Without it the component does nothing (with a warning
    /// at start).
    engine::Ref<engine::ui::Toggle> superFastToogle;

    /// Listener of the toggle. On: both speeds 999 (non-player first). Off: both speeds from
    /// the stored position (player first). Without a dialogue runtime: a warning, nothing set.
    void isSuperFast(bool isSuperFast);
    /// Characters per second of the stored text-speed position p (default 0.2):
    /// min + clamp(p, 0, 1) × (max − min) with the typewriter range of SettingsPrefs.
    float typeWriterConvert() const;

    /// Shows on exactly when the non-player speed is 999 (an exact comparison).
    void onEnable() override;
    void onStart() override;
};
