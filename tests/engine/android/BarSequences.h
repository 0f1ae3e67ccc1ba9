#pragma once

// The two ways the game hides the system bars, written as game code writes them against the
// bridge: every handle released, the last acquired first, also when a step fails.

#include <memory>
#include <utility>
#include <vector>

#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"

namespace engine::android::test {

/// Releases the handles pushed into it, the last first, when it goes out of scope (a failed
/// release is ignored there, as the handle is closed all the same).
class ReleaseStack {
public:
    ReleaseStack() = default;
    ReleaseStack(const ReleaseStack&) = delete;
    ReleaseStack& operator=(const ReleaseStack&) = delete;
    ~ReleaseStack() {
        for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
            try {
                (*it)->release();
            } catch (const AndroidError&) {
            }
        }
    }
    template <typename H>
    H& push(H handle) {
        auto held = std::make_unique<Held<H>>(std::move(handle));
        H& ref = held->handle;
        handles_.push_back(std::move(held));
        return ref;
    }

private:
    struct Any {
        virtual ~Any() = default;
        virtual void release() = 0;
    };
    template <typename H>
    struct Held : Any {
        explicit Held(H h) : handle(std::move(h)) {}
        void release() override { handle.release(); }
        H handle;
    };
    std::vector<std::unique_ptr<Any>> handles_;
};

/// The running activity, its window and the window's decor view, each handle (and the one on
/// the player class before them) pushed onto `held`.
struct DecorView {
    AndroidObject& activity;
    AndroidObject& window;
    AndroidObject& decor;
};
inline DecorView openDecorView(ReleaseStack& held, Bridge& bridge) {
    auto& player = held.push(bridge.findClass(PlayerClassName));
    auto& activity = held.push(player.getStatic<AndroidObject>(CurrentActivityField));
    auto& window = held.push(activity.call<AndroidObject>("getWindow"));
    auto& decor = held.push(window.call<AndroidObject>("getDecorView"));
    return {activity, window, decor};
}

/// The window-insets path: hides both bars through the controller, swipe to show them for a
/// while, transparent navigation bar, content drawn behind the bars.
inline void hideBarsModern(Bridge& bridge) {
    ReleaseStack held;
    auto [activity, window, decor] = openDecorView(held, bridge);
    auto& controller = held.push(decor.call<AndroidObject>("getWindowInsetsController"));
    auto& type = held.push(bridge.findClass("android.view.WindowInsets$Type"));
    auto& controllerClass = held.push(bridge.findClass("android.view.WindowInsetsController"));
    controller.call("hide", type.callStatic<std::int32_t>("navigationBars"));
    controller.call("hide", type.callStatic<std::int32_t>("statusBars"));
    controller.call("setSystemBarsBehavior", controllerClass.getStatic<std::int32_t>(
                                                 "BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE"));
    window.call("setNavigationBarColor", std::int32_t{0});
    window.call("setDecorFitsSystemWindows", false);
}

inline constexpr std::int32_t LegacyVisibility = 0x08001706;

/// The system-UI visibility path of older Android versions.
inline void hideBarsLegacy(Bridge& bridge) {
    ReleaseStack held;
    auto [activity, window, decor] = openDecorView(held, bridge);
    window.call("setNavigationBarColor", std::int32_t{0});
    decor.call("setSystemUiVisibility", LegacyVisibility);
}

/// One hide as the game makes it: the modern path, and the legacy one when it failed.
inline bool hideBars(Bridge& bridge) {
    try {
        hideBarsModern(bridge);
        return true;
    } catch (const AndroidError&) {
        hideBarsLegacy(bridge);
        return false;
    }
}

}  // namespace engine::android::test
