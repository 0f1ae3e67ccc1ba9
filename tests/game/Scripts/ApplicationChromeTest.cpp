/*
 * Exercises the status and navigation bar controller against a simulated Android device. The
 * fixture selects the Android platform before a test body runs, the tests change static state on
 * the controller, and the work it posts lands on a separate UI thread. Window values are therefore
 * read through drained(), which waits for that thread first, while posts() counts the journal
 * lines that show how often work was handed over. The first call or component triggers a one-time
 * post of the colours, so the expected counts include it.
 */
#include "Scripts/ApplicationChrome.h"

#include <future>

#include "GameFixture.h"
#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"

namespace {

using Chrome = ApplicationChrome;
using States = ApplicationChrome::States;
using gametest::GameFixture;

class ApplicationChromeTest : public GameFixture {
protected:
    ApplicationChromeTest() { engine.application().setPlatform(engine::RuntimePlatform::Android); }

    // Waits for the posted actions to finish before reading the window. Without the wait a test
    // could see the state from before its own change.
    engine::android::WindowState drained() {
        EXPECT_TRUE(device().waitUntilIdle());
        return device().windowState();
    }
    // Counts hand-overs to the UI thread, not their effects: one setter may add two, as the colour
    // test shows. The const_cast is there because device() is called on a non-const fixture.
    long posts() const {
        auto lines = const_cast<ApplicationChromeTest*>(this)->device().journalText();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("runOnUiThread") != std::string::npos;
        });
    }
    /// Keeps the Android UI thread busy until the returned promise is set.
    std::promise<void> blockUiThread() {
        // The caller must set the returned promise before calling drained(), or the queue cannot
        // become idle. If a test leaves early, destroying the unset promise also makes the future
        // ready, so the waiting action still ends.
        std::promise<void> gate;
        auto opened = std::make_shared<std::shared_future<void>>(gate.get_future().share());
        auto& bridge = engine.service<engine::android::Bridge>();
        auto player = bridge.findClass(engine::android::PlayerClassName);
        auto activity =
            player.getStatic<engine::android::AndroidObject>(engine::android::CurrentActivityField);
        activity.call<void>("runOnUiThread",
                            engine::android::Runnable([opened] { opened->wait(); }));
        // Handles are given back in reverse order of acquisition, the same order that
        // releasedLastAcquiredFirst() checks.
        activity.release();
        player.release();
        return gate;
    }
};

// Merely reading a state counts as first use. Full screen is switched on beforehand so that its
// being off afterwards proves a change, and the flag word stays 0 because opaque black bars need
// no flags.
TEST_F(ApplicationChromeTest, FirstUsePostsOnlyTheColoursAndSwitchesFullScreenOff) {
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Chrome::navigationBarState(), States::Unknown);
    const auto window = drained();
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(window.statusBarColor, static_cast<std::int32_t>(0xFF000000u));
    EXPECT_EQ(window.navigationBarColor, static_cast<std::int32_t>(0xFF000000u));
    EXPECT_EQ(window.flags, 0);
    EXPECT_FALSE(engine.application().fullScreen());
    EXPECT_EQ(device().openHandles(), 0u);
    EXPECT_TRUE(device().releasedLastAcquiredFirst());
}

// The one-time work is tied to the run, not to a component or scene: four components over two
// scenes still leave one post.
TEST_F(ApplicationChromeTest, CreatingTheFirstComponentIsTheFirstUse) {
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    const auto twoControllers = [](engine::Engine& e) {
        e.createObject("Chrome").addComponent<ApplicationChrome>();
        e.createObject("Chrome 2").addComponent<ApplicationChrome>();
    };
    scene("Main", twoControllers);
    auto window = drained();
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(window.statusBarColor, static_cast<std::int32_t>(0xFF000000u));
    EXPECT_EQ(window.navigationBarColor, static_cast<std::int32_t>(0xFF000000u));
    EXPECT_FALSE(engine.application().fullScreen());
    scene("Next", twoControllers);
    drained();
    EXPECT_EQ(posts(), 1) << "once per run, whatever number of components";
}

// 0x1006 is the immersive sticky bit 0x1000 joined with 0x006. The flag word stays 0, so only the
// visibility word is posted after the colours, which gives 2.
TEST_F(ApplicationChromeTest, HiddenNavigationBarSendsTheVisibilityWordOnceOnly) {
    Chrome::setNavigationBarState(States::Hidden);
    EXPECT_EQ(Chrome::systemUiVisibilityValue(), 0x1006);
    EXPECT_EQ(Chrome::flagsValue(), 0);
    auto window = drained();
    EXPECT_EQ(window.systemUiVisibility, 0x1006);
    EXPECT_EQ(posts(), 2) << "the colours at first use, then the visibility word";

    // Full screen is put back as a probe. Applying a state would be expected to switch it off
    // again, so finding it still on, with the count still 2, shows that the repeated state
    // returned early.
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    Chrome::setNavigationBarState(States::Hidden);
    drained();
    EXPECT_EQ(posts(), 2);
    EXPECT_TRUE(engine.application().fullScreen()) << "an unchanged state applies nothing";
    EXPECT_EQ(device().openHandles(), 0u);
}

// The words depend on the path taken, not just on the current state. Hidden after
// TranslucentOverContent keeps the translucency flag, while passing through Unknown clears it, so
// the order of these calls matters.
TEST_F(ApplicationChromeTest, StateTablesGiveTheirWords) {
    using LP = engine::android::WindowManager::LayoutParams;
    Chrome::setStatusBarState(States::TranslucentOverContent);
    Chrome::setStatusBarState(States::Hidden);
    EXPECT_EQ(Chrome::flagsValue(),
              LP::FLAG_FULLSCREEN | LP::FLAG_LAYOUT_IN_SCREEN | LP::FLAG_TRANSLUCENT_STATUS)
        << "the translucency mark outlives the state that set it";
    Chrome::setStatusBarState(States::Unknown);
    EXPECT_EQ(Chrome::flagsValue(), 0);
    Chrome::setStatusBarState(States::Visible);
    Chrome::setStatusBarState(States::Hidden);
    EXPECT_EQ(Chrome::flagsValue(), LP::FLAG_FULLSCREEN | LP::FLAG_LAYOUT_IN_SCREEN);

    Chrome::setStatusBarState(States::Unknown);
    Chrome::setDimmed(true);
    EXPECT_EQ(Chrome::systemUiVisibilityValue(), 1);
    Chrome::setNavigationBarState(States::TranslucentOverContent);
    EXPECT_EQ(Chrome::flagsValue(), LP::FLAG_TRANSLUCENT_NAVIGATION);
    EXPECT_EQ(Chrome::systemUiVisibilityValue(), 1 | 0x100 | 0x200);
    // The navigation bar behaves alike in its flag word, but its visibility bits are replaced:
    // 0x301 becomes 0x1007, with 0x300 gone and the dimming bit 1 kept.
    Chrome::setNavigationBarState(States::Hidden);
    EXPECT_EQ(Chrome::flagsValue(), LP::FLAG_TRANSLUCENT_NAVIGATION);
    EXPECT_EQ(Chrome::systemUiVisibilityValue(), 1 | 0x1006);
    EXPECT_EQ(drained().flags, LP::FLAG_TRANSLUCENT_NAVIGATION);
}

// A fully transparent colour needs the flag for drawing bar backgrounds, and going back to opaque
// black removes it. Each change posts two actions, so the total is 1 + 2 + 2 = 5.
TEST_F(ApplicationChromeTest, ColourChangesPostBothColoursAndTheFlagWord) {
    Chrome::setNavigationBarColor(0x00000000u);
    auto window = drained();
    EXPECT_EQ(window.navigationBarColor, 0);
    EXPECT_EQ(window.statusBarColor, static_cast<std::int32_t>(0xFF000000u));
    // The flag is the top bit, which makes the signed window value negative, hence the comparison
    // as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(window.flags), 0x80000000u);
    Chrome::setNavigationBarColor(0xFF000000u);
    window = drained();
    EXPECT_EQ(window.flags, 0);
    EXPECT_EQ(window.navigationBarColor, static_cast<std::int32_t>(0xFF000000u));
    EXPECT_EQ(posts(), 5) << "first use, then colours and flags twice";
}

// Both changes queue up behind the blocked thread. When it is released, both actions read the
// latest word, 0x100 or 256, so that value is journalled twice and the intermediate 0x1006 never
// reaches the window.
TEST_F(ApplicationChromeTest, ActionsReadTheWordsAsTheyAreWhenTheyRun) {
    Chrome::navigationBarState();  // first use out of the way
    drained();
    device().clearJournal();
    auto gate = blockUiThread();
    Chrome::setNavigationBarState(States::Hidden);
    Chrome::setNavigationBarState(States::Visible);
    gate.set_value();
    const auto window = drained();
    EXPECT_EQ(window.systemUiVisibility, 0x100);
    const auto lines = device().journalText();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "android.view.View.setSystemUiVisibility(256)"), 2);
}

// Losing focus leaves the state alone and regaining it hides the navigation bar. The platform is
// overridden before the component exists, because first use is what would otherwise switch full
// screen off.
TEST_F(ApplicationChromeTest, FocusHooksHideTheNavigationBarAndDesktopKeepsFullScreen) {
    engine.application().setPlatform(engine::RuntimePlatform::Desktop);
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    scene("Main",
          [](engine::Engine& e) { e.createObject("Chrome").addComponent<ApplicationChrome>(); });
    engine.setFocus(false);
    frame();
    EXPECT_EQ(Chrome::navigationBarState(), States::Unknown);
    engine.setFocus(true);
    frame();
    EXPECT_EQ(Chrome::navigationBarState(), States::Hidden);
    EXPECT_TRUE(engine.application().fullScreen());
}

TEST_F(ApplicationChromeTest, BridgeFailuresReachTheCallerAndTheWordStaysStored) {
    // Getting first use done here makes the injected failure hit the post of the visibility word
    // instead of the colours.
    Chrome::navigationBarState();
    device().failCall("runOnUiThread", 1);
    EXPECT_THROW(Chrome::setNavigationBarState(States::Hidden), engine::android::AndroidError);
    // The word is stored before the post is attempted, so a failed post leaves the stored word
    // ahead of what the window shows.
    EXPECT_EQ(Chrome::systemUiVisibilityValue(), 0x1006);
    ASSERT_TRUE(device().waitUntilIdle());  // the first use's colours may still be running
    EXPECT_EQ(device().openHandles(), 0u);
}

}  // namespace

namespace {
static_assert(ApplicationChrome::VIEW_SYSTEM_UI_FLAG_IMMERSIVE_STICKY == 0x1000);
static_assert(ApplicationChrome::WINDOW_FLAG_TRANSLUCENT_NAVIGATION == 0x08000000);
static_assert(static_cast<std::uint32_t>(
                  ApplicationChrome::WINDOW_FLAG_DRAWS_SYSTEM_BAR_BACKGROUNDS) == 0x80000000u);
}  // namespace
