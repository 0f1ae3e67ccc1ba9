// Starts the player program itself on the virtual display and looks at what it saved: the
// screenshots of the sample scene and the preference file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/sample/SampleController.h"
#include "content/sample/SampleScene.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/player/screen/ScreenTestSupport.h"

extern char** environ;

namespace player {
namespace {

using content::SampleColours;
using content::SampleController;
using testing::Picture;

/// Runs the player with `args` and gives its exit code (-1 when it did not exit normally).
/// Its standard error goes to `errors` when one is given.
int runPlayer(std::vector<std::string> args, const std::filesystem::path& errors = {}) {
    const char* program = PHONESTORY_PLAYER_PROGRAM;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SDL_Color rgb(engine::ui::Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

MATCHER_P(Looks, colour, "") {
    const SDL_Color want = rgb(colour);
    return std::abs(arg.r - want.r) <= 2 && std::abs(arg.g - want.g) <= 2 &&
           std::abs(arg.b - want.b) <= 2;
}

/// The sample scene's landmarks in a 540 × 960 window, where canvas units are pixels (y down
/// from the top here): the swatch spans 120..420 × 240..540, the buttons' centres lie at
/// x 100, 270 and 440, y 730.
struct Landmark {
    int x, y;
};
constexpr Landmark StatusBar{530, 18};
constexpr Landmark Header{20, 90};
constexpr Landmark Background{20, 620};
constexpr Landmark Swatch{270, 300};
constexpr Landmark RedButton{30, 700};
constexpr Landmark BlueButton{500, 760};

struct PlayerProgram : ::testing::Test {
    testing::TempDirectory dir;

    /// The common options: a fresh data directory, the dummy audio device, 540 × 960, and the
    /// sample scene unless `more` names one (the story starts first by default).
    std::vector<std::string> options(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--data-dir", dir.path().string(), "--audio-driver",
                                         "dummy",      "--window",          "540x960"};
        args.insert(args.end(), more.begin(), more.end());
        if (std::find(more.begin(), more.end(), "--scene") == more.end()) {
            args.insert(args.end(), {"--scene", content::SampleSceneName});
        }
        return args;
    }
    std::string script(const std::string& text) const {
        const auto file = dir / "script.txt";
        testing::writeFile(file, text);
        return file.string();
    }
    SDL_Color at(const Picture& p, Landmark l) const { return p.pixel(l.x, l.y); }
};

TEST_F(PlayerProgram, ShowsTheSampleSceneAndSavesTheLastFrame) {
    const auto shot = dir / "last.png";
    ASSERT_EQ(runPlayer(options({"--frames", "5", "--screenshot", shot.string()})), 0);
    Picture p(shot);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.width(), 540);
    EXPECT_EQ(p.height(), 960);
    EXPECT_THAT(at(p, StatusBar), Looks(SampleColours::statusBar));
    EXPECT_THAT(at(p, Header), Looks(SampleColours::header));
    EXPECT_THAT(at(p, Background), Looks(SampleColours::background));
    EXPECT_THAT(at(p, Swatch), Looks(SampleColours::swatch));
    EXPECT_THAT(at(p, RedButton), Looks(SampleController::colour(0)));
    EXPECT_THAT(at(p, BlueButton), Looks(SampleController::colour(2)));
    // The title "Sample" is drawn in white in the middle of the header.
    int white = 0;
    for (int x = 170; x < 370; ++x) {
        const SDL_Color c = p.pixel(x, 91);
        white += c.r > 240 && c.g > 240 && c.b > 240;
    }
    EXPECT_GT(white, 10);
}

TEST_F(PlayerProgram, AClickInTheEventQueuePaintsTheSwatchByTheNextFrame) {
    const auto before = dir / "before.png";
    const auto after = dir / "after.png";
    const auto s = script("2 screenshot " + before.string() + "\n3 click 270 730\n" +
                          "4 screenshot " + after.string() + "\n");
    ASSERT_EQ(runPlayer(options({"--frames", "4", "--script", s})), 0);
    Picture b(before);
    Picture a(after);
    ASSERT_TRUE(b.ok() && a.ok());
    EXPECT_THAT(at(b, Swatch), Looks(SampleColours::swatch));
    EXPECT_THAT(at(a, Swatch), Looks(SampleController::colour(1)));
}

TEST_F(PlayerProgram, TouchesAndKeysReachTheSceneToo) {
    const auto tapped = dir / "tapped.png";
    const auto last = dir / "last.png";
    const auto s = script("2 touch-down 4 440 730\n3 touch-up 4 440 730\n4 screenshot " +
                          tapped.string() + "\n5 key space\n");
    ASSERT_EQ(runPlayer(options({"--frames", "7", "--script", s, "--screenshot", last.string()})),
              0);
    EXPECT_THAT(at(Picture(tapped), Swatch), Looks(SampleController::colour(2)));
    EXPECT_THAT(at(Picture(last), Swatch), Looks(SampleController::colour(0)));  // blue, then next
}

TEST_F(PlayerProgram, TheLayoutScalesWithASmallerWindow) {
    const auto shot = dir / "small.png";
    auto args = options({"--frames", "3", "--screenshot", shot.string()});
    args[5] = "360x640";  // two thirds of the reference size
    ASSERT_EQ(runPlayer(args), 0);
    Picture p(shot);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.width(), 360);
    EXPECT_EQ(p.height(), 640);
    EXPECT_THAT(p.pixel(180, 200), Looks(SampleColours::swatch));  // spans 80..280 × 160..360
    EXPECT_THAT(p.pixel(75, 200), Looks(SampleColours::background));
    EXPECT_THAT(p.pixel(20, 60), Looks(SampleColours::header));
}

TEST_F(PlayerProgram, ALandscapeWindowShowsThePhoneCentredOnBlackAndClicksStillHit) {
    // 960 × 540: the phone is 304 × 540 at x 328 (scale 0.563); the sample's middle button
    // lies at 480 411 there, the swatch around 480 220.
    const auto before = dir / "before.png";
    const auto after = dir / "after.png";
    const auto s = script("2 screenshot " + before.string() + "\n3 click 480 411\n");
    auto args = options({"--frames", "5", "--script", s, "--screenshot", after.string()});
    args[5] = "960x540";
    ASSERT_EQ(runPlayer(args), 0);
    Picture b(before);
    Picture a(after);
    ASSERT_TRUE(b.ok() && a.ok());
    EXPECT_EQ(b.width(), 960);
    for (const Landmark bar :
         {Landmark{5, 270}, Landmark{320, 100}, Landmark{640, 500}, Landmark{955, 10}}) {
        EXPECT_THAT(at(b, bar), Looks(engine::ui::Color::black())) << bar.x << "," << bar.y;
    }
    EXPECT_THAT(b.pixel(340, 350), Looks(SampleColours::background));
    EXPECT_THAT(b.pixel(480, 220), Looks(SampleColours::swatch));
    EXPECT_THAT(a.pixel(480, 220), Looks(SampleController::colour(1)));
}

TEST_F(PlayerProgram, QuittingFromTheGameFlushesTheStore) {
    // Escape quits long before the frame limit; the tap count must be on disk by then.
    const auto s = script("2 click 100 730\n4 key Escape\n");
    ASSERT_EQ(runPlayer(options({"--frames", "100000", "--script", s})), 0);
    const std::string stored = testing::readFile(dir / "preferences.json");
    EXPECT_THAT(stored, ::testing::HasSubstr(SampleController::TapsKey));
    EXPECT_THAT(stored, ::testing::HasSubstr("\"value\": 1"));

    // The next run counts on from the stored count.
    const auto again = script("2 click 100 730\n");
    ASSERT_EQ(runPlayer(options({"--frames", "4", "--script", again})), 0);
    EXPECT_THAT(testing::readFile(dir / "preferences.json"), ::testing::HasSubstr("\"value\": 2"));
}

/// The story scene in a 540 × 960 window at the default UI scale (canvas units are 1.265
/// pixels): the first-launch notice's "OK" is centred at 270 548, the Messages icon at
/// 67 290, the first contact's row at 270 200.
TEST_F(PlayerProgram, TheStorySceneDrawsThePhoneAndATapOpensAChat) {
    const auto home = dir / "home.png";
    const auto chat = dir / "chat.png";
    const auto s = script("2 screenshot " + home.string() +
                          "\n3 click 270 548\n5 click 67 290\n8 click 270 200\n");
    ASSERT_EQ(runPlayer(options({"--scene", content::MarrowgateSceneName, "--frames", "150",
                                 "--script", s, "--screenshot", chat.string()})),
              0);
    Picture h(home);
    ASSERT_TRUE(h.ok());
    std::set<std::uint32_t> colours;
    for (int y = 0; y < h.height(); y += 8) {
        for (int x = 0; x < h.width(); x += 8) {
            const SDL_Color c = h.pixel(x, y);
            colours.insert(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
        }
    }
    EXPECT_GT(colours.size(), 20u) << "wallpaper, status bar, icons and texts";

    // In the chat, the contact's first line shows in a bubble on the left.
    Picture c(chat);
    ASSERT_TRUE(c.ok());
    const SDL_Color bubble{43, 48, 59, 255};
    int bubbleRows = 0;
    for (int y = 0; y < c.height(); ++y) {
        const SDL_Color p = c.pixel(60, y);
        bubbleRows += std::abs(p.r - bubble.r) <= 3 && std::abs(p.g - bubble.g) <= 3 &&
                      std::abs(p.b - bubble.b) <= 3;
    }
    EXPECT_GT(bubbleRows, 40);
}

TEST_F(PlayerProgram, TheConsoleShowsDiagnosticsOnlyWhenAskedAndNoSoundLibraryNoise) {
    // The story scene logs plenty at start; SDL picks whatever sound the machine has, or none.
    const auto quiet = dir / "quiet.txt";
    const auto verbose = dir / "verbose.txt";
    std::vector<std::string> args = {"--data-dir", dir.path().string(), "--window",
                                     "270x480",    "--frames",          "3"};
    ASSERT_EQ(runPlayer(args, quiet), 0);
    args.push_back("--verbose");
    ASSERT_EQ(runPlayer(args, verbose), 0);
    const std::string q = testing::readFile(quiet);
    EXPECT_THAT(q, ::testing::Not(::testing::HasSubstr("[info]")));
    EXPECT_THAT(q, ::testing::Not(::testing::HasSubstr("[warning]")));
    const std::string v = testing::readFile(verbose);
    EXPECT_THAT(v, ::testing::HasSubstr("[info] [Player] window 270x480"));
    for (const std::string& text : {q, v}) {
        EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("ALSA lib")));
    }
}

TEST_F(PlayerProgram, ClosingTheWindowSavesSlotZeroAndTheNextStartLoadsIt) {
    // The desktop's quit comes in the last frame: the save still goes in before the exit.
    ASSERT_EQ(runPlayer(options({"--scene", content::MarrowgateSceneName, "--frames", "3",
                                 "--script", script("3 quit\n")})),
              0);
    EXPECT_THAT(testing::readFile(dir / "preferences.json"),
                ::testing::HasSubstr("\"savesystem_slot_0\""));

    const auto log = dir / "second.log";
    ASSERT_EQ(
        runPlayer(options({"--scene", content::MarrowgateSceneName, "--frames", "40", "--verbose"}),
                  log),
        0);
    EXPECT_THAT(testing::readFile(log), ::testing::HasSubstr("Loadujem najsveziji save"));
}

TEST_F(PlayerProgram, AGameThatCannotBeSavedSaysWhereAtExitAndFails) {
    const auto blocker = dir / "blocker";
    testing::writeFile(blocker, "a file where the data directory should be");
    auto args = options({"--frames", "2"});
    args[1] = blocker.string();
    const auto errors = dir / "errors.log";
    EXPECT_EQ(runPlayer(args, errors), 1);
    const std::string said = testing::readFile(errors);
    EXPECT_THAT(said, ::testing::HasSubstr("phonestory: the game could not be saved: " +
                                           (blocker / "preferences.json").string()));
    EXPECT_EQ(testing::readFile(blocker), "a file where the data directory should be");
}

TEST_F(PlayerProgram, ABadScriptOrSceneStopsTheStartWithAnError) {
    EXPECT_EQ(runPlayer(options({"--frames", "2", "--script", (dir / "none.txt").string()})), 1);
    EXPECT_EQ(runPlayer(options({"--frames", "2", "--script", script("1 clik 3 4\n")})), 1);
    EXPECT_EQ(runPlayer(options({"--frames", "2", "--script", script("1 move nan 4\n")})), 1);
    EXPECT_EQ(runPlayer(options({"--frames", "2", "--script", dir.path().string()})), 1);
    EXPECT_EQ(runPlayer(options({"--frames", "2", "--script", "/dev/zero"})), 1);
    EXPECT_EQ(runPlayer(options({"--frames", "2", "--scene", "NoSuchScene"})), 1);
    EXPECT_NE(runPlayer(options({"--frames", "0"})), 0);
    // A screenshot that cannot be written fails the run.
    EXPECT_EQ(runPlayer(options(
                  {"--frames", "1", "--screenshot", (dir / "no-such-dir" / "shot.png").string()})),
              1);
}

}  // namespace
}  // namespace player
