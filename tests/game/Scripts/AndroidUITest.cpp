/*
 * Runs the component that keeps the Android system bars hidden against a simulated device, and
 * checks when and how it hides them. The device journals its calls and can be told to fail chosen
 * ones, so the tests count hides by journal lines and problems by log lines. A hide tries the
 * modern window calls first and falls back to the older visibility word when one of them fails.
 * Hides come at start, after a short delay, in a repeating cycle and on return to the app.
 * Fixtures for an older device and for no Android at all cover the remaining paths.
 */
#include "Scripts/AndroidUI.h"

#include "Scripts/ApplicationChrome.h"

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "engine/android/AndroidConstants.h"

namespace {

using engine::LogLevel;
using engine::android::DeviceSettings;
using engine::android::Profile;

// Journal lines that stand for one hide on the modern and on the legacy path. CycleLine is logged
// once per pass of the periodic hide.
const std::string ModernHide = "android.view.Window.setDecorFitsSystemWindows(false)";
const std::string LegacyHide = "android.view.View.setSystemUiVisibility(134223622)";
const std::string CycleLine = "Nav bar kororutina krece";

class AndroidUITest : public gametest::GameFixture {
protected:
    // The device settings have to be known when the base fixture is constructed, so derived
    // fixtures pass theirs through here.
    explicit AndroidUITest(DeviceSettings android = {}) : GameFixture(std::move(android)) {}

    engine::Ref<AndroidUI> ui;

    /// Loads a scene with the component; no frame has run yet.
    void build() {
        scene("Phone", [this](engine::Engine& e) {
            ui = e.createObject("AndroidUI").addComponent<AndroidUI>();
        });
    }
    // Counts lines that start with `line`, so a call given without its arguments matches whatever
    // was passed to it.
    long journalCount(const std::string& line) {
        const auto lines = device().journalText();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(line, 0) == 0; });
    }
    // The level must match exactly, but an empty fragment matches any message, which lets a test
    // ask for no errors at all.
    long logCount(LogLevel level, const std::string& fragment) {
        const auto& entries = log().entries();
        return std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
            return e.level == level && e.message.find(fragment) != std::string::npos;
        });
    }
    // Each hide must give back its Java handles, in the reverse order of taking them, even when a
    // step failed halfway.
    void expectHandlesClosedInOrder() {
        EXPECT_EQ(device().openHandles(), 0u);
        EXPECT_TRUE(device().releasedLastAcquiredFirst());
    }
};

// The window insets controller arrived with API level 30, so on level 29 the modern path cannot
// succeed.
class AndroidUIOldPhoneTest : public AndroidUITest {
protected:
    AndroidUIOldPhoneTest() : AndroidUITest(DeviceSettings{.apiLevel = 29}) {}
};

TEST_F(AndroidUITest, ModernPathHidesBothBarsWithoutTheLegacyWord) {
    build();
    frame();
    const auto window = device().windowState();
    EXPECT_TRUE(window.statusBarHidden());
    EXPECT_TRUE(window.navigationBarHidden());
    EXPECT_EQ(window.hiddenInsetTypes, engine::android::WindowInsets::Type::STATUS_BARS |
                                           engine::android::WindowInsets::Type::NAVIGATION_BARS);
    EXPECT_EQ(window.systemBarsBehavior,
              engine::android::WindowInsetsController::BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
    EXPECT_EQ(window.navigationBarColor, 0);
    EXPECT_FALSE(window.decorFitsSystemWindows);
    // The word still at 0 confirms that the legacy path was not used as well.
    EXPECT_EQ(window.systemUiVisibility, 0);
    EXPECT_EQ(journalCount(LegacyHide), 0);
    EXPECT_EQ(logCount(LogLevel::Warning, "[AndroidUI] "), 0);
    expectHandlesClosedInOrder();
}

TEST_F(AndroidUITest, ItsTransparentNavigationBarOutlastsTheControllersBlack) {
    ApplicationChrome::setNavigationBarState(ApplicationChrome::States::Hidden);
    // The chrome's own change has to be finished first; otherwise it could land after the
    // component's and hide which one wins.
    ASSERT_TRUE(device().waitUntilIdle());
    EXPECT_EQ(device().windowState().navigationBarColor, static_cast<std::int32_t>(0xFF000000u));
    build();
    frame();
    const auto window = device().windowState();
    EXPECT_EQ(window.navigationBarColor, 0);
    // Only the navigation bar's colour is overwritten; the status bar keeps the black set before.
    EXPECT_EQ(window.statusBarColor, static_cast<std::int32_t>(0xFF000000u));
}

// Time is counted from the first frame, which already brings two hides. The steps end at 0.4, 0.6,
// 9.9, 10.1 and 20.1 s, so they close in on the delayed hide at 0.5 s and the cycle at 10 s from
// both sides, and the last one adds the cycle at 20 s.
TEST_F(AndroidUITest, HidesOnScheduleInGameTime) {
    build();
    EXPECT_EQ(journalCount(ModernHide), 0) << "nothing before the first frame's start step";
    frame();
    EXPECT_EQ(journalCount(ModernHide), 2) << "the start notification, then the first cycle";
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 1);
    struct Step {
        double seconds;
        long hides;
    };
    // From the first frame: the delayed hide at 0.5 s, then one per cycle every 10 s.
    for (const Step& s : {Step{0.4, 2}, Step{0.2, 3}, Step{9.3, 3}, Step{0.2, 4}, Step{10.0, 5}}) {
        run(s.seconds);
        EXPECT_EQ(journalCount(ModernHide), s.hides) << "after " << s.seconds << " s more";
    }
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 3);

    engine.setTimeScale(0.0);
    run(30.0);
    EXPECT_EQ(journalCount(ModernHide), 5) << "the routines wait while game time stands still";
    engine.setFocus(false);
    engine.setPause(true);
    frame();
    EXPECT_EQ(journalCount(ModernHide), 5) << "losing focus and pausing hide nothing";
    // Regaining focus and ending the pause each bring one hide, which takes the count from 5 to 7.
    engine.setFocus(true);
    engine.setPause(false);
    frame();
    EXPECT_EQ(journalCount(ModernHide), 7) << "a return to the app brings two hides";
    expectHandlesClosedInOrder();
}

// The first cycle leaves checkRoutine() empty, so a call at 3 s starts a second loop, which logs
// at once and is kept. At 13.5 s the loops have passed again at 10 and 13 s, giving 4 lines, and
// at 23.5 s again at 20 and 23 s, giving 6.
TEST_F(AndroidUITest, StartCheckinBarDuringTheFirstCycleStartsASecondLoop) {
    build();
    frame();
    EXPECT_TRUE(ui->checkRoutine().empty()) << "the first cycle is not kept";
    run(3.0);
    ui->StartCheckinBar();
    EXPECT_FALSE(ui->checkRoutine().empty());
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 2);
    ui->StartCheckinBar();
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 2) << "a kept cycle blocks further starts";
    run(10.5);
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 4) << "two loops, each once per 10 s";
    run(10.0);
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 6);
}

// After 10.5 s the second cycle is running and is kept, so the extra start does nothing. By 30.5 s
// the passes at 0, 10, 20 and 30 s make 4 lines; a second loop would add more.
TEST_F(AndroidUITest, AfterTheFirstCycleExactlyOneLoopRuns) {
    build();
    frame();
    run(10.5);
    EXPECT_FALSE(ui->checkRoutine().empty());
    ui->StartCheckinBar();
    run(20.0);
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 4);
}

// The 25 s span the delayed hide and the cycles at 10 and 20 s, so an unchanged count of 2 means
// that both routines ended.
TEST_F(AndroidUITest, DeactivatingTheObjectEndsItsRoutines) {
    build();
    frame();
    ui->object().setActive(false);
    run(25.0);
    EXPECT_EQ(journalCount(ModernHide), 2);
}

// The failing release comes after the bars are already hidden, so it costs a warning but must not
// trigger the legacy path.
TEST_F(AndroidUITest, FailedReleaseWarnsButCountsAsHidden) {
    build();
    frame();
    device().clearJournal();
    device().failCall("release", 1);
    ui->HideNavigationBar();
    EXPECT_EQ(logCount(LogLevel::Warning, "[AndroidUI] "), 1);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "injected failure of release"));
    EXPECT_EQ(journalCount(LegacyHide), 0);
    expectHandlesClosedInOrder();
}

TEST_F(AndroidUITest, AFailedModernStepFallsBackToTheLegacyWord) {
    build();
    frame();
    // Each step of the modern path in turn; whichever fails, the legacy path follows.
    for (const char* step :
         {"getDecorView", "getWindowInsetsController", "android.view.WindowInsets$Type",
          "navigationBars", "statusBars", "BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE",
          "setDecorFitsSystemWindows"}) {
        SCOPED_TRACE(step);
        log().clear();
        device().clearJournal();
        // The failure is limited to one call, so the fallback that follows can go through even if
        // it makes the same call. Log and journal are cleared before each step so that the counts
        // belong to that step alone.
        device().failCall(step, 1);
        ui->HideNavigationBar();
        EXPECT_EQ(logCount(LogLevel::Warning, "[AndroidUI] "), 1);
        EXPECT_TRUE(log().contains(LogLevel::Warning, std::string("injected failure of ") + step));
        EXPECT_EQ(journalCount(LegacyHide), 1);
        expectHandlesClosedInOrder();
        device().clearFailures();
    }
}

// The first frame brings two hides, and 10.6 s add the delayed one and the cycle at 10 s. Each
// hide tries the modern path again and warns again, which is why the warnings keep pace with the
// hides.
TEST_F(AndroidUIOldPhoneTest, EveryHideWarnsAndUsesTheLegacyWord) {
    build();
    frame();
    auto window = device().windowState();
    EXPECT_EQ(window.systemUiVisibility, AndroidUI::LegacyVisibility);
    EXPECT_EQ(window.navigationBarColor, 0);
    EXPECT_TRUE(window.navigationBarHidden());
    EXPECT_EQ(journalCount(LegacyHide), 2);
    EXPECT_EQ(logCount(LogLevel::Warning, "[AndroidUI] "), 2);
    run(10.6);
    EXPECT_EQ(journalCount(LegacyHide), 4);
    EXPECT_EQ(logCount(LogLevel::Warning, "[AndroidUI] "), 4) << "one warning per hide";
    EXPECT_EQ(logCount(LogLevel::Error, ""), 0);
    expectHandlesClosedInOrder();
}

TEST_F(AndroidUIOldPhoneTest, LegacyFailureInACycleIsLoggedAndTheLoopGoesOn) {
    build();
    frame();
    run(1.0);
    // Given without a count, the failure stays in force. The start and delayed hides are already
    // done by now, so only the cycles at 10 and 20 s run into it. Three cycle lines show that the
    // loop outlives both errors.
    device().failCall("setSystemUiVisibility");
    run(10.0);
    EXPECT_EQ(logCount(LogLevel::Error,
                       "[Kororutina error za navbar] java.lang.RuntimeException: "
                       "injected failure of setSystemUiVisibility"),
              1);
    run(10.0);
    EXPECT_EQ(logCount(LogLevel::Error, "[Kororutina error za navbar] "), 2);
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 3);
    expectHandlesClosedInOrder();
}

TEST_F(AndroidUIOldPhoneTest, LegacyFailureAtStartLeavesOnlyTheEventDrivenHides) {
    // Set before the scene exists, so that the very first hide fails. The error ends the start
    // notification before the periodic hide begins, but the delayed hide still runs and fails in
    // its own turn.
    device().failCall("setSystemUiVisibility");
    build();
    frame();
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 0) << "the periodic hide never starts";
    EXPECT_EQ(logCount(LogLevel::Error, "injected failure of setSystemUiVisibility"), 1)
        << "the engine logs the start notification's error";
    run(0.6);
    EXPECT_EQ(logCount(LogLevel::Error, "injected failure of setSystemUiVisibility"), 2)
        << "the delayed hide's error";
    run(30.0);
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 0);
    // Counted without the argument. The call goes on failing yet is still journalled, so regaining
    // focus adds one line here and a third error to the log.
    const long before = journalCount("android.view.View.setSystemUiVisibility");
    engine.setFocus(false);
    frame();
    engine.setFocus(true);
    frame();
    EXPECT_EQ(journalCount("android.view.View.setSystemUiVisibility"), before + 1);
    EXPECT_EQ(logCount(LogLevel::Error, "injected failure of setSystemUiVisibility"), 3);
    expectHandlesClosedInOrder();
}

class AndroidUIAbsentTest : public AndroidUITest {
protected:
    AndroidUIAbsentTest() : AndroidUITest(DeviceSettings{.profile = Profile::Absent}) {}
};

// With no Android to call, the start hide fails and the cycle never begins. The warnings come from
// the start and delayed hides, and no handle may stay open after them.
TEST_F(AndroidUIAbsentTest, WithoutAndroidEveryHideFailsLoudlyButNothingCrashes) {
    build();
    frame();
    run(10.6);
    EXPECT_EQ(logCount(LogLevel::Info, CycleLine), 0);
    EXPECT_GE(logCount(LogLevel::Warning, "[AndroidUI] "), 2);
    EXPECT_EQ(device().openHandles(), 0u);
}

}  // namespace
