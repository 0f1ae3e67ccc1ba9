#include "Scripts/ApplicationChrome.h"

#include <atomic>

#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWide.h"

namespace {

using States = ApplicationChrome::States;
using engine::android::AndroidObject;
using engine::android::Bridge;

/// The class-level values. Written on the main thread, read by the actions on the Android
/// UI thread: the words and colours those actions read are atomics, so each read is whole.
struct ChromeState {
    bool initialised = false;
    std::atomic<std::int32_t> systemUiVisibilityValue{0};
    std::atomic<std::int32_t> flagsValue{0};
    States statusBarState = States::Unknown;
    States navigationBarState = States::Unknown;
    std::atomic<std::uint32_t> statusBarColor{ApplicationChrome::DEFAULT_BACKGROUND_COLOR};
    std::atomic<std::uint32_t> navigationBarColor{ApplicationChrome::DEFAULT_BACKGROUND_COLOR};
    // Remembers whether the bar was translucent in its last visible state, so that hiding it can
    // keep the translucent flag. Going from TranslucentOverContent to Hidden keeps the flag, from
    // Visible to Hidden does not.
    bool isStatusBarTranslucent = false;
    bool isNavigationBarTranslucent = false;
    bool dimmed = false;
};

engine::ProcessWide<ChromeState> chrome;

// Turns a missing engine into an exception here, before anything is dereferenced.
engine::Engine& runningEngine() {
    engine::Engine* e = engine::Engine::current();
    if (e == nullptr) {
        throw engine::NullReferenceError("no engine is running");
    }
    return *e;
}

/// The activity's window, for one action on the Android UI thread. Handles are released
/// the last acquired first, also when a call fails (the destructors run in reverse order).
template <class Use>
void withWindow(Bridge& bridge, Use use) {
    // Looked up anew for each action, so it reaches the activity that is current when the action
    // runs, not the one at the time of the post.
    auto player = bridge.findClass(engine::android::PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(engine::android::CurrentActivityField);
    auto window = activity.call<AndroidObject>("getWindow");
    use(window);
    window.release();
    activity.release();
    player.release();
}

// The actions that run on the Android UI thread. They get the bridge and the state from the
// post (not from the engine, which belongs to the main thread) and read the values then.
void setFlagsInThread(Bridge& bridge, const ChromeState& s) {
    withWindow(bridge, [&](AndroidObject& window) {
        // The second argument is the mask of bits to change. With all 32 bits set (-1 as a Java
        // int) the word replaces the window's flags entirely: a bit absent from it is cleared,
        // whoever set it.
        window.call<void>("setFlags", s.flagsValue.load(), static_cast<std::int32_t>(0xFFFFFFFFu));
    });
}

void setSystemUiVisibilityInThread(Bridge& bridge, const ChromeState& s) {
    withWindow(bridge, [&](AndroidObject& window) {
        // The visibility word belongs to a view, not to the window, hence the extra handle,
        // released before the window's own.
        auto decor = window.call<AndroidObject>("getDecorView");
        decor.call<void>("setSystemUiVisibility", s.systemUiVisibilityValue.load());
        decor.release();
    });
}

void applyUIColorsAndroidInThread(Bridge& bridge, const ChromeState& s) {
    withWindow(bridge, [&](AndroidObject& window) {
        // Java takes colours as signed ints. The cast keeps the bit pattern: opaque black
        // 0xFF000000 becomes -16777216.
        window.call<void>("setStatusBarColor", static_cast<std::int32_t>(s.statusBarColor.load()));
        window.call<void>("setNavigationBarColor",
                          static_cast<std::int32_t>(s.navigationBarColor.load()));
    });
}

/// Binds an action to this run's bridge and state. The device runs or drops every posted
/// action before the engine's services go, so both outlive it.
std::function<void()> bound(void (*action)(Bridge&, const ChromeState&)) {
    Bridge* bridge = &runningEngine().service<Bridge>();
    const ChromeState* state = &*chrome;
    return [=] { action(*bridge, *state); };
}

}  // namespace

void ApplicationChrome::ensureFirstUse() {
    ChromeState& s = *chrome;
    if (!s.initialised) {
        // Set before applying, so a bridge failure below does not make the next access try again.
        // With the defaults both words come out as 0, equal to what is stored, so only the colours
        // are posted.
        s.initialised = true;
        applyUIStates();
        applyUIColors();
    }
}

// Reading counts as first use too, so even a getter can call into Android and throw.
ApplicationChrome::States ApplicationChrome::navigationBarState() {
    ensureFirstUse();
    return chrome->navigationBarState;
}

void ApplicationChrome::setNavigationBarState(States value) {
    ensureFirstUse();
    if (chrome->navigationBarState == value) {
        return;
    }
    chrome->navigationBarState = value;
    applyUIStates();
}

ApplicationChrome::States ApplicationChrome::statusBarState() {
    ensureFirstUse();
    return chrome->statusBarState;
}

void ApplicationChrome::setStatusBarState(States value) {
    ensureFirstUse();
    if (chrome->statusBarState == value) {
        return;
    }
    chrome->statusBarState = value;
    applyUIStates();
}

bool ApplicationChrome::dimmed() {
    ensureFirstUse();
    return chrome->dimmed;
}

void ApplicationChrome::setDimmed(bool value) {
    ensureFirstUse();
    if (chrome->dimmed == value) {
        return;
    }
    chrome->dimmed = value;
    applyUIStates();
}

std::uint32_t ApplicationChrome::statusBarColor() {
    ensureFirstUse();
    return chrome->statusBarColor;
}

void ApplicationChrome::setStatusBarColor(std::uint32_t value) {
    ensureFirstUse();
    if (chrome->statusBarColor == value) {
        return;
    }
    chrome->statusBarColor = value;
    // The states follow because the window flags depend on the colours. Leaving the default for
    // 0xFF202020 adds the bar-background flag and posts new flags; a further change to another
    // non-default colour leaves that word equal, and only the colours are posted.
    applyUIColors();
    applyUIStates();
}

std::uint32_t ApplicationChrome::navigationBarColor() {
    ensureFirstUse();
    return chrome->navigationBarColor;
}

void ApplicationChrome::setNavigationBarColor(std::uint32_t value) {
    ensureFirstUse();
    if (chrome->navigationBarColor == value) {
        return;
    }
    chrome->navigationBarColor = value;
    applyUIColors();
    applyUIStates();
}

std::int32_t ApplicationChrome::systemUiVisibilityValue() {
    ensureFirstUse();
    return chrome->systemUiVisibilityValue;
}

std::int32_t ApplicationChrome::flagsValue() {
    ensureFirstUse();
    return chrome->flagsValue;
}

void ApplicationChrome::onCreate() {
    ensureFirstUse();
}

void ApplicationChrome::onFocus(bool focused) {
    if (focused) {
        setNavigationBarState(States::Hidden);
    }
}

void ApplicationChrome::applyUIStates() {
    applyUIStatesAndroid();
}

void ApplicationChrome::applyUIColors() {
    applyUIColorsAndroid();
}

// Builds both words from nothing on each call, so bits of an earlier state cannot linger. Only the
// two translucency memories carry over between calls.
void ApplicationChrome::applyUIStatesAndroid() {
    ChromeState& s = *chrome;
    std::int32_t visibility =
        s.dimmed ? VIEW_SYSTEM_UI_FLAG_LOW_PROFILE : VIEW_SYSTEM_UI_FLAG_VISIBLE;
    // Android paints the bars in the window's colours only while this flag is set. One non-default
    // colour is enough to need it; it goes once both are back at the default.
    std::int32_t flags = (s.navigationBarColor != DEFAULT_BACKGROUND_COLOR ||
                          s.statusBarColor != DEFAULT_BACKGROUND_COLOR)
                             ? WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS
                             : 0;

    switch (s.statusBarState) {
        case States::Visible:
            s.isStatusBarTranslucent = false;
            flags |= WINDOW_FLAG_FORCE_NOT_FULLSCREEN;
            break;
        case States::VisibleOverContent:
            s.isStatusBarTranslucent = false;
            flags |= WINDOW_FLAG_FORCE_NOT_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN;
            visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
            break;
        case States::TranslucentOverContent:
            s.isStatusBarTranslucent = true;
            flags |= WINDOW_FLAG_FORCE_NOT_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN |
                     WINDOW_FLAG_TRANSLUCENT_STATUS;
            visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;
            break;
        case States::Hidden:
            flags |= WINDOW_FLAG_FULLSCREEN | WINDOW_FLAG_LAYOUT_IN_SCREEN;
            // Hidden reads the memory without changing it, so the flag survives repeated rebuilds
            // while the bar stays hidden.
            if (s.isStatusBarTranslucent) {
                flags |= WINDOW_FLAG_TRANSLUCENT_STATUS;
            }
            break;
        // Unknown adds no bits and leaves the translucency memory alone.
        default:
            break;
    }

    switch (s.navigationBarState) {
        case States::Visible:
            s.isNavigationBarTranslucent = false;
            visibility |= VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE;
            break;
        case States::VisibleOverContent:
            s.isNavigationBarTranslucent = false;
            visibility |=
                VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE | VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION;
            break;
        case States::TranslucentOverContent:
            s.isNavigationBarTranslucent = true;
            flags |= WINDOW_FLAG_TRANSLUCENT_NAVIGATION;
            visibility |=
                VIEW_SYSTEM_UI_FLAG_LAYOUT_STABLE | VIEW_SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION;
            break;
        case States::Hidden:
            if (s.isNavigationBarTranslucent) {
                flags |= WINDOW_FLAG_TRANSLUCENT_NAVIGATION;
            }
            // The fullscreen bit hides the status bar as well, whatever statusBarState says. With
            // Unknown status and no dimming the word is 0x2 | 0x4 | 0x1000 = 0x1006.
            visibility |= VIEW_SYSTEM_UI_FLAG_HIDE_NAVIGATION | VIEW_SYSTEM_UI_FLAG_FULLSCREEN |
                          VIEW_SYSTEM_UI_FLAG_IMMERSIVE_STICKY;
            break;
        default:
            break;
    }

    // Only on Android: on a desktop this would undo the window mode the player chose.
    auto& app = runningEngine().application();
    if (app.platform() == engine::RuntimePlatform::Android && app.fullScreen()) {
        app.setFullScreen(false);
    }

    // Each word is compared and posted on its own, so a change to one does not resend the other.
    setFlags(flags);
    setSystemUiVisibility(visibility);
}

void ApplicationChrome::applyUIColorsAndroid() {
    // No comparison here: the colour setters have already dropped unchanged values. One action
    // sends both colours, even if just one changed.
    runOnAndroidUiThread(bound(&applyUIColorsAndroidInThread));
}

void ApplicationChrome::setFlags(std::int32_t value) {
    if (chrome->flagsValue == value) {
        return;
    }
    // Stored first, because setFlagsInThread reads this field and may run as soon as it is posted.
    chrome->flagsValue = value;
    runOnAndroidUiThread(bound(&setFlagsInThread));
}

void ApplicationChrome::setSystemUiVisibility(std::int32_t value) {
    if (chrome->systemUiVisibilityValue == value) {
        return;
    }
    chrome->systemUiVisibilityValue = value;
    runOnAndroidUiThread(bound(&setSystemUiVisibilityInThread));
}

// The handles taken here serve only the post. The action is moved into the Runnable and acquires
// its own when it runs, so releasing these at once does not affect it.
void ApplicationChrome::runOnAndroidUiThread(std::function<void()> action) {
    auto& bridge = runningEngine().service<Bridge>();
    auto player = bridge.findClass(engine::android::PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(engine::android::CurrentActivityField);
    activity.call<void>("runOnUiThread", engine::android::Runnable(std::move(action)));
    activity.release();
    player.release();
}
