#pragma once

#include <cstdint>
#include <functional>

#include "engine/android/AndroidConstants.h"
#include "engine/core/Component.h"

/// The requested look of Android's status and navigation bars, kept at class level (one set
/// per engine run) and applied to the running activity's window. Each request becomes two
/// words, the window flags and the system-UI visibility; each word goes to Android only when
/// it changed, the two colours at first use and whenever one changes. Changes to the window
/// are posted to the Android UI thread, where they read the stored values as they are then.
///
/// A component of this class only re-hides the navigation bar when the app regains focus;
/// creating the first one is a first use, as the first access to the properties is.
class ApplicationChrome : public engine::Component {
    PHONESTORY_COMPONENT(ApplicationChrome)
public:
    enum class States : std::int32_t {
        Unknown = 0,
        Visible = 1,
        VisibleOverContent = 2,
        TranslucentOverContent = 3,
        Hidden = 4,
    };

    static constexpr std::uint32_t DEFAULT_BACKGROUND_COLOR = 0xFF000000u;

    // Android's own values, under the names the controller uses for them.
    using View = engine::android::View;
    using LayoutParams = engine::android::WindowManager::LayoutParams;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_VISIBLE = View::SYSTEM_UI_FLAG_VISIBLE;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_LOW_PROFILE =
        View::SYSTEM_UI_FLAG_LOW_PROFILE;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_HIDE_NAVIGATION =
        View::SYSTEM_UI_FLAG_HIDE_NAVIGATION;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_FULLSCREEN = View::SYSTEM_UI_FLAG_FULLSCREEN;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE =
        View::SYSTEM_UI_FLAG_LAYOUT_STABLE;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION =
        View::SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN =
        View::SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_IMMERSIVE = View::SYSTEM_UI_FLAG_IMMERSIVE;
    static constexpr std::int32_t VIEW_SYSTEM_UI_FLAG_IMMERSIVE_STICKY =
        View::SYSTEM_UI_FLAG_IMMERSIVE_STICKY;

    static constexpr std::int32_t WINDOW_FLAG_FULLSCREEN = LayoutParams::FLAG_FULLSCREEN;
    static constexpr std::int32_t WINDOW_FLAG_FORCE_NOT_FULLSCREEN =
        LayoutParams::FLAG_FORCE_NOT_FULLSCREEN;
    static constexpr std::int32_t WINDOW_FLAG_LAYOUT_IN_SCREEN =
        LayoutParams::FLAG_LAYOUT_IN_SCREEN;
    static constexpr std::int32_t WINDOW_FLAG_TRANSLUCENT_STATUS =
        LayoutParams::FLAG_TRANSLUCENT_STATUS;
    static constexpr std::int32_t WINDOW_FLAG_TRANSLUCENT_NAVIGATION =
        LayoutParams::FLAG_TRANSLUCENT_NAVIGATION;
    static constexpr std::int32_t WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS =
        LayoutParams::FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS;

    // Class-level properties. A setter given the stored value does nothing; otherwise it
    // stores the value and applies the states (a colour setter applies the colours first).
    // The first access of a run applies the defaults: the states, then the colours.
    // Failures of the Android bridge propagate to the caller.
    static States navigationBarState();
    static void setNavigationBarState(States value);
    static States statusBarState();
    static void setStatusBarState(States value);
    static bool dimmed();
    static void setDimmed(bool value);
    static std::uint32_t statusBarColor();
    static void setStatusBarColor(std::uint32_t value);
    static std::uint32_t navigationBarColor();
    static void setNavigationBarColor(std::uint32_t value);

    /// The words last decided (stored before they are posted).
    static std::int32_t systemUiVisibilityValue();
    static std::int32_t flagsValue();

    void onCreate() override;
    void onFocus(bool focused) override;

private:
    static void ensureFirstUse();
    static void applyUIStates();
    static void applyUIColors();
    static void applyUIStatesAndroid();
    static void applyUIColorsAndroid();
    static void setFlags(std::int32_t value);
    static void setSystemUiVisibility(std::int32_t value);
    /// Posts `action` to the activity's runOnUiThread; the actions themselves
    /// (setFlagsInThread, setSystemUiVisibilityInThread, applyUIColorsAndroidInThread) live
    /// in the source file and read the stored values when they run.
    static void runOnAndroidUiThread(std::function<void()> action);
};
