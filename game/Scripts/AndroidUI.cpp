/*
 * Keeps Android's navigation and status bars hidden while the game runs. The hide is requested at
 * start, half a second after creation, on regaining focus, on resuming, and about every ten
 * seconds from a routine that restarts itself. Each request tries the window-insets controller
 * first and falls back to the older system-UI flags if that path does not complete. The modern
 * path logs its failures and reports them as false, while failures of the older path reach the
 * caller.
 */
#include "Scripts/AndroidUI.h"

#include <exception>
#include <string>
#include <string_view>

#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using engine::android::AndroidError;
using engine::android::AndroidObject;
using engine::android::Bridge;

constexpr std::string_view InsetsTypeClass = "android.view.WindowInsets$Type";
constexpr std::string_view InsetsControllerClass = "android.view.WindowInsetsController";

/// A Java null where the path needs an object ends the path as any failed call would.
void require(const AndroidObject& object, std::string_view what) {
    // Testing here names the missing object in the message and stops the path before a call is
    // made on it.
    if (object.isNull()) {
        throw AndroidError(std::string("java.lang.NullPointerException: ") + std::string(what) +
                           " is null");
    }
}

}  // namespace

void AndroidUI::onCreate() {
    startRoutine(HideDelayed());
}

void AndroidUI::onStart() {
    // A failure here ends the hook before the periodic hide starts; the engine logs it.
    HideNavigationBar();
    startRoutine(UpdateBarEvery10sec());
}

void AndroidUI::onFocus(bool focused) {
    if (focused) {
        HideNavigationBar();
    }
}

void AndroidUI::onPause(bool paused) {
    if (!paused) {
        HideNavigationBar();
    }
}

void AndroidUI::HideNavigationBar() {
    if (!modernHideNavigationBar()) {
        legacyHideNavigationBar();
    }
}

bool AndroidUI::modernHideNavigationBar() {
    bool completed = false;
    try {
        Bridge& bridge = engine().service<Bridge>();
        auto player = bridge.findClass(engine::android::PlayerClassName);
        auto activity = player.getStatic<AndroidObject>(engine::android::CurrentActivityField);
        require(activity, "the running activity");
        auto window = activity.call<AndroidObject>("getWindow");
        require(window, "the activity's window");
        auto decor = window.call<AndroidObject>("getDecorView");
        require(decor, "the window's decor view");
        auto controller = decor.call<AndroidObject>("getWindowInsetsController");
        require(controller, "the window-insets controller");
        auto types = bridge.findClass(InsetsTypeClass);
        auto controllerClass = bridge.findClass(InsetsControllerClass);

        controller.call<void>("hide", types.callStatic<std::int32_t>("navigationBars"));
        controller.call<void>("hide", types.callStatic<std::int32_t>("statusBars"));
        controller.call<void>(
            "setSystemBarsBehavior",
            controllerClass.getStatic<std::int32_t>("BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE"));
        window.call<void>("setNavigationBarColor", std::int32_t{0});
        window.call<void>("setDecorFitsSystemWindows", false);
        // Set once the bars are dealt with and before the handles are released: a release that
        // fails is still logged as a warning, but it does not trigger the legacy path.
        completed = true;

        // The last acquired first; should one release fail, the destructors close the rest
        // in the same order.
        controllerClass.release();
        types.release();
        controller.release();
        decor.release();
        window.release();
        activity.release();
        player.release();
    } catch (const std::exception& e) {
        log().warning(std::string("[AndroidUI] Hiding the bars through the insets controller "
                                  "failed: ") +
                          e.what(),
                      describe());
    }
    return completed;
}

// Nothing is caught here, so a failure passes through HideNavigationBar to whoever called it. The
// handles are released in the reverse of the order they were acquired.
void AndroidUI::legacyHideNavigationBar() {
    Bridge& bridge = engine().service<Bridge>();
    auto player = bridge.findClass(engine::android::PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(engine::android::CurrentActivityField);
    auto window = activity.call<AndroidObject>("getWindow");
    auto decor = window.call<AndroidObject>("getDecorView");
    window.call<void>("setNavigationBarColor", std::int32_t{0});
    decor.call<void>("setSystemUiVisibility", LegacyVisibility);
    decor.release();
    window.release();
    activity.release();
    player.release();
}

void AndroidUI::StartCheckinBar() {
    // A handle that is already held means a routine is waiting, so a second one is not started.
    if (checkRoutineBar.empty()) {
        checkRoutineBar = startRoutine(UpdateBarEvery10sec());
    }
}

engine::Routine AndroidUI::UpdateBarEvery10sec() {
    log().info("Nav bar kororutina krece", describe());
    // An error is logged and swallowed so that the routine still reaches its wait and restart;
    // otherwise one failed hide would end the periodic hiding.
    try {
        HideNavigationBar();
    } catch (const std::exception& e) {
        log().error(std::string("[Kororutina error za navbar] ") + e.what(), describe());
    }
    co_await engine::WaitForSeconds{10.0};
    // The handle must be cleared before the restart: StartCheckinBar does nothing while one is
    // held, and the cycle would stop after this round.
    checkRoutineBar = {};
    StartCheckinBar();
}

engine::Routine AndroidUI::HideDelayed() {
    // This hide comes on top of the one in onStart and repeats it once the first half second of
    // game time has passed.
    co_await engine::WaitForSeconds{0.5};
    HideNavigationBar();
}
