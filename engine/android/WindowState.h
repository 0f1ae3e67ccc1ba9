#pragma once

#include <cstdint>
#include <optional>

#include "engine/android/AndroidConstants.h"

namespace engine::android {

/// What the stand-in device's activity window holds after the calls made on it. Words are
/// Android's own bit patterns (AndroidConstants.h); colours are ARGB passed as signed ints.
struct WindowState {
    /// Window flags (WindowManager::LayoutParams::FLAG_*), changed by the window's
    /// setFlags(flags, mask): the bits of the mask take the value of flags. A fresh window has
    /// none.
    std::int32_t flags = 0;
    /// The decor view's system-UI visibility word (View::SYSTEM_UI_FLAG_*).
    std::int32_t systemUiVisibility = View::SYSTEM_UI_FLAG_VISIBLE;
    /// Bar colours; empty until first set (the theme's colour).
    std::optional<std::int32_t> statusBarColor;
    std::optional<std::int32_t> navigationBarColor;
    /// The window's setDecorFitsSystemWindows; true on a fresh window.
    bool decorFitsSystemWindows = true;
    /// WindowInsets::Type bits hidden through the insets controller (hide adds, show removes).
    std::int32_t hiddenInsetTypes = 0;
    /// The insets controller's system-bars behaviour (WindowInsetsController::BEHAVIOR_*).
    std::int32_t systemBarsBehavior = WindowInsetsController::BEHAVIOR_DEFAULT;

    /// True when some request in force hides the bar: the insets controller, the visibility
    /// word, or (status bar only) the full-screen window flag. A user's swipe is not modelled.
    bool statusBarHidden() const {
        return (hiddenInsetTypes & WindowInsets::Type::STATUS_BARS) != 0 ||
               (systemUiVisibility & View::SYSTEM_UI_FLAG_FULLSCREEN) != 0 ||
               (flags & WindowManager::LayoutParams::FLAG_FULLSCREEN) != 0;
    }
    bool navigationBarHidden() const {
        return (hiddenInsetTypes & WindowInsets::Type::NAVIGATION_BARS) != 0 ||
               (systemUiVisibility & View::SYSTEM_UI_FLAG_HIDE_NAVIGATION) != 0;
    }

    bool operator==(const WindowState&) const = default;
};

}  // namespace engine::android
