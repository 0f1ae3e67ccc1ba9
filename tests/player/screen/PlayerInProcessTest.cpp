// Runs the player's frame loop inside the test on the virtual display and feeds it events
// through SDL's queue, as the window system would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "content/sample/SampleScene.h"
#include "engine/android/AndroidConstants.h"
#include "engine/android/Bridge.h"
#include "engine/culture/CultureContext.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/store/KeyValueStore.h"
#include "player/Player.h"
#include "tests/player/screen/ScreenTestSupport.h"

namespace player {
namespace {

/// A small window over `dir` with the dummy audio device.
PlayerOptions optionsFor(const testing::TempDirectory& dir, WindowSize window = {90, 160}) {
    PlayerOptions options;
    options.dataDirectory = dir.path();
    options.window = window;
    options.audioDriver = "dummy";
    return options;
}

struct PlayerInProcess : ::testing::Test {
    testing::TempDirectory dir;
    // Built in SetUp() because it needs the directory's path. Declared after `dir`, it is
    // destroyed first, so the directory is still there while the player shuts down.
    std::unique_ptr<Player> player;

    void SetUp() override {
        const PlayerOptions options = optionsFor(dir, {270, 480});
        player = std::make_unique<Player>(options, std::chrono::steady_clock::now());
        ASSERT_TRUE(player->runFrame());
    }
    void push(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = player->window().id();
        e.window.event = static_cast<Uint8>(id);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    engine::Application& app() { return player->engine().application(); }
    std::string stored() const { return testing::readFile(dir / "preferences.json"); }
};

TEST_F(PlayerInProcess, FocusAndMinimisingReachTheGameAndAPauseFlushesTheStore) {
    player->engine().service<engine::KeyValueStore>().setInt("Probe", 41);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(player->runFrame());
    EXPECT_FALSE(app().focused());
    // Losing the focus alone writes nothing: the value is still only in memory. The minimise below
    // starts a pause, and that puts it on disk.
    EXPECT_THAT(stored(), ::testing::Not(::testing::HasSubstr("Probe")));

    push(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(player->runFrame());
    EXPECT_TRUE(app().paused());
    EXPECT_THAT(stored(), ::testing::HasSubstr("Probe"));

    push(SDL_WINDOWEVENT_RESTORED);
    // Both events wait in the queue together and a single frame handles them.
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(player->runFrame());
    EXPECT_FALSE(app().paused());
    EXPECT_TRUE(app().focused());
}

TEST_F(PlayerInProcess, ClosingTheWindowSavesSlotZeroThenFlushesAndEndsTheLoop) {
    player->engine().service<engine::KeyValueStore>().setInt("Probe", 7);
    push(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(player->runFrame());
    EXPECT_FALSE(player->runFrame());  // stopped for good
    EXPECT_TRUE(player->saveError().empty());
    const std::string file = stored();
    EXPECT_THAT(file, ::testing::HasSubstr("Probe"));
    EXPECT_THAT(file, ::testing::HasSubstr(engine::SaveSystem::slotKey(0)));
    EXPECT_THAT(file, ::testing::HasSubstr(engine::SaveSystem::LastSlotKey));
}

TEST(PlayerWithoutAStory, ClosingTheWindowEndsTheLoopAtOnce) {
    testing::TempDirectory dir;
    PlayerOptions options = optionsFor(dir);
    options.scene = content::SampleSceneName;
    Player player(options, std::chrono::steady_clock::now());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(player.runFrame());
    EXPECT_THAT(testing::readFile(dir / "preferences.json"),
                ::testing::Not(::testing::HasSubstr(engine::SaveSystem::slotKey(0))));
}

TEST_F(PlayerInProcess, TheGamesQuitEndsTheLoop) {
    app().quit();
    EXPECT_FALSE(player->runFrame());
}

TEST_F(PlayerInProcess, FinishingTheAndroidTaskFlushesAndEndsTheLoop) {
    player->engine().service<engine::KeyValueStore>().setInt("Probe", 3);
    {
        // The inner scope releases the class and activity handles before the next frame runs.
        auto& bridge = player->engine().service<engine::android::Bridge>();
        auto playerClass = bridge.findClass(engine::android::PlayerClassName);
        auto activity = playerClass.getStatic<engine::android::AndroidObject>(
            engine::android::CurrentActivityField);
        activity.call("finishAndRemoveTask");
    }
    EXPECT_FALSE(player->runFrame());
    EXPECT_THAT(stored(), ::testing::HasSubstr("Probe"));
}

TEST_F(PlayerInProcess, WindowModesAreAppliedAndTheScreenSizeFollows) {
    EXPECT_EQ(app().screenWidth(), 270);
    app().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    ASSERT_TRUE(player->runFrame());
    EXPECT_NE(SDL_GetWindowFlags(player->window().sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(player->window().mode(), engine::FullScreenMode::FullScreenWindow);
    // The display is 1280 × 1024: the phone keeps its proportions, as high as the display.
    EXPECT_EQ(app().screenHeight(), 1024);
    EXPECT_EQ(app().screenWidth(), 576);

    app().setFullScreen(false);
    ASSERT_TRUE(player->runFrame());
    EXPECT_EQ(SDL_GetWindowFlags(player->window().sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(player->window().mode(), engine::FullScreenMode::Windowed);

    // A window made wider than the phone: the screen stays the phone's, centred.
    SDL_SetWindowSize(player->window().sdlWindow(), 800, 480);
    ASSERT_TRUE(player->runFrame());
    ASSERT_TRUE(player->runFrame());
    EXPECT_EQ(app().screenHeight(), 480);
    EXPECT_EQ(app().screenWidth(), 270);
}

TEST_F(PlayerInProcess, TheTargetFrameRateCapsTheLoop) {
    app().setTargetFrameRate(25);  // 40 ms a frame
    ASSERT_TRUE(player->runFrame());
    const auto start = std::chrono::steady_clock::now();
    // Five frames of 40 ms come to about 200 ms; the bound of 150 ms leaves more than one frame of
    // slack for where in a frame the clock was started.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(player->runFrame());
    }
    // Sleeps only make frames longer, so this bound holds however busy the machine is.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

/// The engine's first frame runs while the window opens when nothing keeps it from doing so:
/// the frame it shows is the one a frame run after the window opened shows.
TEST(PlayerFirstFrame, RunWhileTheWindowOpensItShowsWhatItShowsRunAfterwards) {
    testing::TempDirectory dir;
    // Input at the first frame keeps it from running ahead; a pointer moved onto the clock
    // changes nothing on the screen.
    const auto script = dir / "input-first.txt";
    testing::writeFile(script, "1 move 135 4\n");
    auto firstFrame = [&](const std::filesystem::path& events, const char* shot) {
        testing::TempDirectory data;
        PlayerOptions options = optionsFor(data, {270, 480});
        options.frames = 1;
        options.script = events;
        options.screenshot = dir / shot;
        Player player(options, std::chrono::steady_clock::now());
        EXPECT_FALSE(player.runFrame());
        EXPECT_EQ(player.engine().time().frameCount, 1);
        return testing::Picture(dir / shot);
    };
    const testing::Picture ahead = firstFrame({}, "ahead.png");
    const testing::Picture after = firstFrame(script, "after.png");
    ASSERT_TRUE(ahead.ok() && after.ok());
    ASSERT_EQ(ahead.width(), after.width());
    ASSERT_EQ(ahead.height(), after.height());
    int differing = 0;
    // Below the status bar, whose clock may turn between the two starts.
    for (int y = 30; y < ahead.height(); ++y) {
        for (int x = 0; x < ahead.width(); ++x) {
            const SDL_Color a = ahead.pixel(x, y);
            const SDL_Color b = after.pixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(PlayerCulture, TheCommandLinesCultureIsTheEnginesAndAnUnknownOneFallsBack) {
    testing::TempDirectory dir;
    PlayerOptions options = optionsFor(dir);
    options.culture = "de-DE";
    {
        Player player(options, std::chrono::steady_clock::now());
        EXPECT_EQ(player.engine().service<engine::CultureContext>().current().name(), "de-DE");
    }
    options.culture = "xx-no-such";
    Player player(options, std::chrono::steady_clock::now());
    EXPECT_EQ(player.engine().service<engine::CultureContext>().current(),
              engine::Culture::fromEnvironment());
}

}  // namespace
}  // namespace player
