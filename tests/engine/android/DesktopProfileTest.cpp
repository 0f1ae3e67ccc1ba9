/*
 * Checks the desktop profile, where the device answers from the process environment and a quit
 * callback instead of a phone. The tests inject an environment lookup through DeviceSettings, then
 * go through Bridge as game code would, so the answer passes from environment to locale to device
 * to call result. The locale helpers are also called directly, which separates a wrong locale rule
 * from a wrong route to it. Finishing the task and hiding the bars are checked through the state
 * the device records.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BarSequences.h"
#include "engine/android/Bridge.h"
#include "engine/android/DesktopLocale.h"
#include "engine/android/Device.h"

namespace engine::android {
namespace {

// The returned lookup owns the map, so the character pointers it gives out stay valid as long as
// it does. An absent name gives null while a present but empty one gives an empty string, a
// difference the precedence cases depend on.
EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

bool desktopAnswers24h(std::map<std::string, std::string> environment) {
    Device device(
        DeviceSettings{.profile = Profile::Desktop, .environment = environmentOf(environment)});
    Bridge bridge(device);
    // Declared after device and bridge so that it is destroyed first and releases the handles
    // while both still exist.
    test::ReleaseStack held;
    auto& player = held.push(bridge.findClass(PlayerClassName));
    auto& activity = held.push(player.getStatic<AndroidObject>(CurrentActivityField));
    auto& dateFormat = held.push(bridge.findClass("android.text.format.DateFormat"));
    return dateFormat.callStatic<bool>("is24HourFormat", activity);
}

// The region decides, not the language: en_US is 12-hour and en_GB is 24-hour. Suffixes such as
// .UTF-8 or @euro leave the answer unchanged.
TEST(AndroidDesktopProfile, TwentyFourHourAnswerFollowsLcTime) {
    struct Case {
        const char* locale;
        bool is24h;
    };
    for (Case c : {Case{"en_US.UTF-8", false}, Case{"en_US", false}, Case{"de_DE.UTF-8", true},
                   Case{"de_DE@euro", true}, Case{"sr_RS", true}, Case{"sr_RS@latin", true},
                   Case{"en_GB.UTF-8", true}, Case{"fr_FR.UTF-8", true}, Case{"ja_JP.UTF-8", true},
                   Case{"ko_KR.UTF-8", false}, Case{"hi_IN", false}, Case{"en_AU.UTF-8", false},
                   Case{"C", true}, Case{"POSIX", true}, Case{"C.UTF-8", true}}) {
        EXPECT_EQ(desktopAnswers24h({{"LC_TIME", c.locale}}), c.is24h) << c.locale;
        EXPECT_EQ(uses24HourClock(c.locale), c.is24h) << c.locale;
    }
}

TEST(AndroidDesktopProfile, TimeLocaleComesFromLcAllThenLcTimeThenLang) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* locale;
    };
    // An empty variable counts as unset: with LC_ALL empty the search moves on to LC_TIME and
    // gives en_GB, and when nothing is left the result is C.
    const Case cases[] = {
        {{{"LC_ALL", "de_DE"}, {"LC_TIME", "en_US"}, {"LANG", "en_US"}}, "de_DE"},
        {{{"LC_ALL", ""}, {"LC_TIME", "en_GB"}, {"LANG", "en_US"}}, "en_GB"},
        {{{"LANG", "en_US.UTF-8"}}, "en_US.UTF-8"},
        {{{"LC_TIME", ""}}, "C"},
        {{}, "C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeLocaleFromEnvironment(environmentOf(c.environment)), c.locale);
    }
    EXPECT_FALSE(desktopAnswers24h({{"LC_ALL", "en_US"}, {"LC_TIME", "de_DE"}}));
    EXPECT_TRUE(desktopAnswers24h({{"LC_TIME", "de_DE"}, {"LANG", "en_US"}}));
}

TEST(AndroidDesktopProfile, FinishingTheTaskRunsTheQuitAction) {
    int quits = 0;
    // The callback is part of the settings that build the device, so it reaches the device through
    // a pointer filled in afterwards. It must be set before anything can finish the task.
    Device* self = nullptr;
    Device device(DeviceSettings{.profile = Profile::Desktop, .onFinish = [&] {
                                     ++quits;
                                     // The action runs outside the device's lock, so it may
                                     // look at the device (or flush and quit) freely.
                                     EXPECT_EQ(self->finishCount(), quits);
                                 }});
    self = &device;
    Bridge bridge(device);
    test::ReleaseStack held;
    auto& player = held.push(bridge.findClass(PlayerClassName));
    auto& activity = held.push(player.getStatic<AndroidObject>(CurrentActivityField));
    activity.call("finishAndRemoveTask");
    // Checked with no waiting, so the action has to run before finishAndRemoveTask returns.
    EXPECT_EQ(quits, 1);
}

TEST(AndroidDesktopProfile, BarRequestsAreRecordedLikeOnAPhone) {
    // The desktop offers the newest API whatever level is set, so the modern path works.
    Device device(DeviceSettings{.profile = Profile::Desktop, .apiLevel = 21});
    Bridge bridge(device);
    EXPECT_TRUE(test::hideBars(bridge));
    EXPECT_EQ(device.windowState().hiddenInsetTypes, 3);
    // The exact count pins the whole call sequence, so adding or dropping a bridge call in
    // hideBars means changing this number.
    EXPECT_EQ(device.journal().size(), 15u);
    EXPECT_EQ(device.openHandles(), 0u);
}

}  // namespace
}  // namespace engine::android
