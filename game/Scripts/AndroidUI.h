#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// Keeps Android's status and navigation bars out of sight, since the game draws a whole phone
/// of its own. It hides both bars 0.5 s of game time after it is created, twice before its
/// first frame, every 10 s of game time after that, and whenever the app regains focus or
/// resumes from a pause.
///
/// A hide tries the window-insets controller of API level 30 and later first (the modern
/// path); when anything there fails it logs a warning "[AndroidUI] ..." and falls back to the
/// system-UI visibility flags (the legacy path). All calls go straight through the engine's
/// Android bridge on the main thread; every bridge handle is released the last acquired first,
/// also when a call fails. The component makes no test of the running platform: off Android
/// the bridge's errors take the same roads as on a phone.
///
/// It works beside ApplicationChrome without coordination; the later write to the window wins.
class AndroidUI : public engine::Component {
    PHONESTORY_COMPONENT(AndroidUI)
public:
    /// The legacy visibility word: HIDE_NAVIGATION, FULLSCREEN, LAYOUT_STABLE,
    /// LAYOUT_HIDE_NAVIGATION, LAYOUT_FULLSCREEN and IMMERSIVE_STICKY (0x1706) plus the
    /// unnamed bit 0x08000000 that the phones in the field have always been sent.
    static constexpr std::int32_t LegacyVisibility = 0x08001706;

    /// One hide: the modern path and, unless it completed, the legacy path. Errors of the
    /// modern path are logged as a warning; errors of the legacy path go to the caller.
    void HideNavigationBar();

    /// Starts the ten-second routine and keeps its handle, unless a kept one is still
    /// pending. The first cycle, started before the first frame, is not kept, so a call
    /// during its wait starts a second loop.
    void StartCheckinBar();

    /// One cycle of the periodic hide: logs, hides (errors logged, not raised), waits 10 s,
    /// then starts the next cycle through StartCheckinBar.
    engine::Routine UpdateBarEvery10sec();
    /// Waits 0.5 s, then hides; errors go to the engine's routine log.
    engine::Routine HideDelayed();

    /// The kept cycle, or an empty handle; for scene controls and tests.
    const engine::RoutineHandle& checkRoutine() const { return checkRoutineBar; }

    void onCreate() override;
    void onStart() override;
    void onFocus(bool focused) override;
    void onPause(bool paused) override;

private:
    /// True when every step of the modern path ran.
    bool modernHideNavigationBar();
    void legacyHideNavigationBar();

    engine::RoutineHandle checkRoutineBar;
};
