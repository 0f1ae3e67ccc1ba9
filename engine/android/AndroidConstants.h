#pragma once

#include <cstdint>
#include <string_view>

/// Names and values of the Android platform that the bridge's users and the stand-in device
/// share. The numbers are those of Android's public SDK, spelt as there (View.SYSTEM_UI_FLAG_*
/// becomes View::SYSTEM_UI_FLAG_*), so code reads like its Java counterpart.
namespace engine::android {

/// The engine's own Java class on Android, which exposes the running activity.
inline constexpr std::string_view PlayerClassName = "com.phonestory.engine.PhonestoryPlayer";
/// Its static field holding the running activity (an android.app.Activity).
inline constexpr std::string_view CurrentActivityField = "currentActivity";

/// android.os.Build.VERSION_CODES: API levels that change what the device offers.
struct VersionCodes {
    static constexpr int LOLLIPOP = 21;  // window bar colours, finishAndRemoveTask
    static constexpr int Q = 29;
    static constexpr int R = 30;  // WindowInsetsController, WindowInsets.Type
};

/// android.view.View: system-UI visibility flags.
struct View {
    static constexpr std::int32_t SYSTEM_UI_FLAG_VISIBLE = 0;
    static constexpr std::int32_t SYSTEM_UI_FLAG_LOW_PROFILE = 0x00000001;
    static constexpr std::int32_t SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x00000002;
    static constexpr std::int32_t SYSTEM_UI_FLAG_FULLSCREEN = 0x00000004;
    static constexpr std::int32_t SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x00000100;
    static constexpr std::int32_t SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x00000200;
    static constexpr std::int32_t SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x00000400;
    static constexpr std::int32_t SYSTEM_UI_FLAG_IMMERSIVE = 0x00000800;
    static constexpr std::int32_t SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x00001000;
    static constexpr std::int32_t SYSTEM_UI_FLAG_LIGHT_STATUS_BAR = 0x00002000;
};

/// android.view.WindowManager.LayoutParams: window flags.
struct WindowManager {
    struct LayoutParams {
        static constexpr std::int32_t FLAG_LAYOUT_IN_SCREEN = 0x00000100;
        static constexpr std::int32_t FLAG_LAYOUT_NO_LIMITS = 0x00000200;
        static constexpr std::int32_t FLAG_FULLSCREEN = 0x00000400;
        static constexpr std::int32_t FLAG_FORCE_NOT_FULLSCREEN = 0x00000800;
        static constexpr std::int32_t FLAG_TRANSLUCENT_STATUS = 0x04000000;
        static constexpr std::int32_t FLAG_TRANSLUCENT_NAVIGATION = 0x08000000;
        static constexpr std::int32_t FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS =
            static_cast<std::int32_t>(0x80000000u);
    };
};

/// android.view.WindowInsets.Type: the bit masks that its static methods statusBars() and
/// navigationBars() return.
struct WindowInsets {
    struct Type {
        static constexpr std::int32_t STATUS_BARS = 1 << 0;
        static constexpr std::int32_t NAVIGATION_BARS = 1 << 1;
    };
};

/// android.view.WindowInsetsController: system-bar behaviours.
struct WindowInsetsController {
    static constexpr std::int32_t BEHAVIOR_SHOW_BARS_BY_TOUCH = 0;
    static constexpr std::int32_t BEHAVIOR_SHOW_BARS_BY_SWIPE = 1;
    static constexpr std::int32_t BEHAVIOR_DEFAULT = 1;
    static constexpr std::int32_t BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE = 2;
};

}  // namespace engine::android
