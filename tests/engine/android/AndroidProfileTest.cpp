/*
 * Checks how the simulated Android device answers calls made through the bridge at different API
 * levels. The hide tests run the shared bar sequences and compare the whole window state, the
 * journal of calls and the release of handles. The others walk from the player class to the
 * activity, its window and, where needed, the decor view, then call single methods and read the
 * effect from the device. Each test has its own device, which must be created before the bridge
 * that is built on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarSequences.h"
#include "engine/android/Bridge.h"
#include "engine/android/Device.h"

namespace engine::android {
namespace {

using Flags = WindowManager::LayoutParams;

Device androidAt(int apiLevel) {
    return Device(DeviceSettings{.profile = Profile::Android, .apiLevel = apiLevel});
}

TEST(AndroidProfile, ModernHideAtApi30) {
    Device device(DeviceSettings{.profile = Profile::Android, .apiLevel = 30});
    Bridge bridge(device);
    EXPECT_TRUE(test::hideBars(bridge));

    // Starts from the default state and sets only what should differ, so an unintended change to
    // another field fails the comparison too.
    WindowState expected;
    expected.hiddenInsetTypes =
        WindowInsets::Type::STATUS_BARS | WindowInsets::Type::NAVIGATION_BARS;
    expected.systemBarsBehavior = WindowInsetsController::BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE;
    expected.navigationBarColor = 0;
    expected.decorFitsSystemWindows = false;
    EXPECT_EQ(device.windowState(), expected);
    EXPECT_TRUE(device.windowState().statusBarHidden());
    EXPECT_TRUE(device.windowState().navigationBarHidden());
    // Pins the constants to plain numbers: status bars 1 and navigation bars 2 combine to 3,
    // matching the hide(1) and hide(2) calls in the journal.
    EXPECT_EQ(expected.hiddenInsetTypes, 3);
    EXPECT_EQ(expected.systemBarsBehavior, 2);

    // The order matters: each bar type is fetched just before the hide() call that takes it as an
    // argument.
    EXPECT_EQ(device.journalText(),
              (std::vector<std::string>{
                  "findClass(com.phonestory.engine.PhonestoryPlayer)",
                  "com.phonestory.engine.PhonestoryPlayer.currentActivity",
                  "android.app.Activity.getWindow()",
                  "android.view.Window.getDecorView()",
                  "android.view.View.getWindowInsetsController()",
                  "findClass(android.view.WindowInsets$Type)",
                  "findClass(android.view.WindowInsetsController)",
                  "android.view.WindowInsets$Type.navigationBars()",
                  "android.view.WindowInsetsController.hide(2)",
                  "android.view.WindowInsets$Type.statusBars()",
                  "android.view.WindowInsetsController.hide(1)",
                  "android.view.WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE",
                  "android.view.WindowInsetsController.setSystemBarsBehavior(2)",
                  "android.view.Window.setNavigationBarColor(0)",
                  "android.view.Window.setDecorFitsSystemWindows(false)",
              }));
    EXPECT_EQ(device.openHandles(), 0u);
    // Seven handles are taken (player class, activity, window, decor view, controller and two
    // classes), and each is logged once when acquired and once when released: 7 × 2 = 14.
    EXPECT_EQ(device.handleLog().size(), 14u);
    EXPECT_TRUE(device.releasedLastAcquiredFirst());
}

TEST(AndroidProfile, LegacyHideAtApi29) {
    Device device = androidAt(29);
    Bridge bridge(device);
    // False means the fallback ran: the modern path failed when asking for the insets controller,
    // before it had changed the window.
    EXPECT_FALSE(test::hideBars(bridge));

    WindowState expected;
    expected.navigationBarColor = 0;
    expected.systemUiVisibility = test::LegacyVisibility;
    // No hidden inset types are expected, so both bars must count as hidden through the visibility
    // flags alone.
    EXPECT_EQ(device.windowState(), expected);
    EXPECT_TRUE(device.windowState().statusBarHidden());
    EXPECT_TRUE(device.windowState().navigationBarHidden());

    const auto journal = device.journal();
    // Guards the index below. Entry 4 is the fifth call, after the class lookup, the activity, the
    // window and the decor view.
    ASSERT_GE(journal.size(), 5u);
    EXPECT_EQ(journal[4].text(), "android.view.View.getWindowInsetsController() -> failed");
    EXPECT_EQ(journal[4].error,
              "java.lang.NoSuchMethodError: android.view.View.getWindowInsetsController() -> "
              "Object is not on API level 29 (added in 30)");
    // The number is LegacyVisibility in decimal: 0x08001706 = 134223622.
    EXPECT_EQ(journal.back().text(), "android.view.View.setSystemUiVisibility(134223622)");
    // Both paths released all they took, the failed one included.
    EXPECT_EQ(device.openHandles(), 0u);
    EXPECT_TRUE(device.releasedLastAcquiredFirst());
}

TEST(AndroidProfile, ApiLevelDecidesWhatExists) {
    struct Case {
        int api;
        bool insetsClasses;
        bool controller;
        bool colours;
    };
    // Levels 29 and 30 lie on either side of the step where the insets API appears. Level 21 has
    // the colour calls and level 19 does not.
    for (Case c :
         {Case{30, true, true, true}, Case{34, true, true, true}, Case{29, false, false, true},
          Case{21, false, false, true}, Case{19, false, false, false}}) {
        SCOPED_TRACE(c.api);
        Device device = androidAt(c.api);
        Bridge bridge(device);
        // Turns an AndroidError into false. Any other exception passes through and fails the test.
        auto succeeds = [](auto&& call) {
            try {
                call();
                return true;
            } catch (const AndroidError&) {
                return false;
            }
        };
        EXPECT_EQ(succeeds([&] { bridge.findClass("android.view.WindowInsets$Type"); }),
                  c.insetsClasses);
        EXPECT_EQ(succeeds([&] { bridge.findClass("android.view.WindowInsetsController"); }),
                  c.insetsClasses);
        // These steps are made outside succeeds() because they must work at every level in the
        // table, even 19.
        auto player = bridge.findClass(PlayerClassName);
        auto activity = player.getStatic<AndroidObject>(CurrentActivityField);
        auto window = activity.call<AndroidObject>("getWindow");
        auto decor = window.call<AndroidObject>("getDecorView");
        EXPECT_EQ(succeeds([&] { decor.call<AndroidObject>("getWindowInsetsController"); }),
                  c.controller);
        EXPECT_EQ(succeeds([&] { window.call("setDecorFitsSystemWindows", false); }), c.controller);
        EXPECT_EQ(succeeds([&] { window.call("setStatusBarColor", std::int32_t{0}); }), c.colours);
        // Shares the colours column, as it is expected at the same levels in the table as
        // setStatusBarColor.
        EXPECT_EQ(succeeds([&] { activity.call("finishAndRemoveTask"); }), c.colours);
    }
}

TEST(AndroidProfile, WindowFlagsFollowTheMask) {
    struct Step {
        std::int32_t flags;
        std::int32_t mask;
        std::int32_t after;
    };
    // Steps build on each other: only bits in the mask change, the rest keep their value. 0x400
    // gains 0x100 to make 0x500, then clearing 0x400 leaves 0x100.
    const Step steps[] = {
        {Flags::FLAG_FULLSCREEN, Flags::FLAG_FULLSCREEN, 0x400},
        {Flags::FLAG_LAYOUT_IN_SCREEN, Flags::FLAG_LAYOUT_IN_SCREEN, 0x500},
        {0, Flags::FLAG_FULLSCREEN, 0x100},
        // A mask of every bit replaces the whole word.
        {Flags::FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS | Flags::FLAG_TRANSLUCENT_STATUS, -1,
         static_cast<std::int32_t>(0x84000000u)},
        {0, -1, 0},
    };
    Device device;
    Bridge bridge(device);
    auto player = bridge.findClass(PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(CurrentActivityField);
    auto window = activity.call<AndroidObject>("getWindow");
    for (const Step& s : steps) {
        window.call("setFlags", s.flags, s.mask);
        EXPECT_EQ(device.windowState().flags, s.after);
    }
    // The last step cleared the whole word, so the full-screen flag of the first step no longer
    // hides the status bar.
    EXPECT_FALSE(device.windowState().statusBarHidden());
}

TEST(AndroidProfile, ControllerShowsWhatItHid) {
    Device device;
    Bridge bridge(device);
    auto player = bridge.findClass(PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(CurrentActivityField);
    auto window = activity.call<AndroidObject>("getWindow");
    auto decor = window.call<AndroidObject>("getDecorView");
    auto controller = decor.call<AndroidObject>("getWindowInsetsController");
    controller.call("hide", std::int32_t{3});
    // Showing removes only the named type: 3 without the status bars' 1 leaves 2, the navigation
    // bars.
    controller.call("show", WindowInsets::Type::STATUS_BARS);
    EXPECT_EQ(device.windowState().hiddenInsetTypes, WindowInsets::Type::NAVIGATION_BARS);
    EXPECT_FALSE(device.windowState().statusBarHidden());
    // Hiding and showing must leave the behaviour alone, so it still reads as the default.
    EXPECT_EQ(controller.call<std::int32_t>("getSystemBarsBehavior"),
              WindowInsetsController::BEHAVIOR_DEFAULT);
    decor.call("setSystemUiVisibility", View::SYSTEM_UI_FLAG_LOW_PROFILE);
    EXPECT_EQ(decor.call<std::int32_t>("getSystemUiVisibility"), 1);
}

TEST(AndroidProfile, TwentyFourHourSettingAndFinishing) {
    bool finished = false;
    Device device(DeviceSettings{.profile = Profile::Android,
                                 .is24HourFormat = true,
                                 .onFinish = [&finished] { finished = true; }});
    Bridge bridge(device);
    auto player = bridge.findClass(PlayerClassName);
    auto activity = player.getStatic<AndroidObject>(CurrentActivityField);
    auto dateFormat = bridge.findClass("android.text.format.DateFormat");
    EXPECT_TRUE(dateFormat.callStatic<bool>("is24HourFormat", activity));
    // Changed between two calls on the same class handle, so the second answer shows that the
    // setting is read at each call and not kept from the first.
    device.set24HourFormat(false);
    EXPECT_FALSE(dateFormat.callStatic<bool>("is24HourFormat", activity));
    // The journal writes an object argument as its class name.
    EXPECT_EQ(device.journal().back().text(),
              "android.text.format.DateFormat.is24HourFormat(android.app.Activity)");

    activity.call("finishAndRemoveTask");
    activity.call("finishAndRemoveTask");
    // Every call counts, even when the activity has already been asked to finish.
    EXPECT_EQ(device.finishCount(), 2);
    EXPECT_FALSE(finished);  // only the desktop runs the quit action
}

}  // namespace
}  // namespace engine::android
