// Starts the player program itself on the virtual display and looks at what it saved: the
// screenshots of the sample scene and the preference file.
#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/sample/SampleController.h"
#include "content/sample/SampleScene.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/player/screen/ScreenTestSupport.h"

namespace player {
namespace {

using content::SampleColours;
using content::SampleController;
using testing::Picture;
using testing::runPlayer;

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

/// Pixels near `expected` (each channel within 6) in the rectangle x0..x1 × y0..y1, screen
/// pixels from the top left.
int countNear(const Picture& p, SDL_Color expected, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const SDL_Color c = p.pixel(x, y);
            count += std::abs(c.r - expected.r) <= 6 && std::abs(c.g - expected.g) <= 6 &&
                     std::abs(c.b - expected.b) <= 6;
        }
    }
    return count;
}

/// Distinct colours in a rectangle, sampled every other pixel: a picture has many.
std::size_t colourCount(const Picture& p, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            const SDL_Color c = p.pixel(x, y);
            colours.insert(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
        }
    }
    return colours.size();
}

/// One run through every app of the story scene, as a player taps it (canvas units are
/// 1.265 pixels; the home icons are centred at x 67, 202, 337, 472 on y 290, Settings at
/// 67 454; the game runs at its 30 frames per second cap): the gallery starts with a picture,
/// and the first answer in the first chat brings lines of both sides and, some seconds
/// later, an alert.
TEST_F(PlayerProgram, EachAppOfTheStorySceneShowsOnScreen) {
    const auto shot = [this](const std::string& name) { return (dir / name.c_str()).string(); };
    // The alert's time on screen is game time, which a busy machine spreads over more or
    // fewer frames: shots every 40 frames catch it.
    std::string alerts;
    std::vector<std::string> alertShots;
    for (int frame = 200; frame < 1100; frame += 40) {
        alertShots.push_back(shot("alert" + std::to_string(frame) + ".png"));
        alerts += std::to_string(frame) + " screenshot " + alertShots.back() + "\n";
    }
    // The apps first, then the chat, whose story raises an alert some seconds in.
    const auto s =
        script("3 click 270 548\n5 click 337 290\n10 screenshot " + shot("gallery.png") +
               "\n12 key Escape\n15 click 202 290\n20 screenshot " + shot("zuroze.png") +
               "\n22 key Escape\n25 click 472 290\n30 screenshot " + shot("music.png") +
               "\n32 key Escape\n35 click 67 454\n40 screenshot " + shot("settings.png") +
               "\n42 key Escape\n45 click 67 290\n50 click 270 200\n170 click 270 707\n" + alerts +
               "1100 screenshot " + shot("chat.png") + "\n");
    ASSERT_EQ(runPlayer(options(
                  {"--scene", content::MarrowgateSceneName, "--frames", "1102", "--script", s})),
              0);
    const SDL_Color received{43, 48, 59, 255};
    const SDL_Color sent{46, 128, 237, 255};
    const SDL_Color banner{245, 245, 250, 255};
    const SDL_Color card{28, 31, 38, 255};

    // As the chat grows it scrolls: some shot shows bubbles of both sides together.
    alertShots.push_back(shot("chat.png"));
    int bannerShots = 0;
    int bothSides = 0;
    for (const std::string& name : alertShots) {
        Picture alert(name);
        ASSERT_TRUE(alert.ok()) << name;
        bannerShots += countNear(alert, banner, 20, 0, 500, 140) > 20000;
        bothSides += countNear(alert, received, 20, 150, 120, 820) > 2000 &&
                     countNear(alert, sent, 400, 150, 500, 820) > 2000;
    }
    EXPECT_GE(bothSides, 1) << "bubbles on the left and on the right";
    EXPECT_GE(bannerShots, 1) << "the banner at the top";

    Picture gallery(dir / "gallery.png");
    ASSERT_TRUE(gallery.ok());
    EXPECT_GT(colourCount(gallery, 10, 170, 165, 325), 200u) << "a thumbnail in the grid";

    Picture zuroze(dir / "zuroze.png");
    ASSERT_TRUE(zuroze.ok());
    EXPECT_GT(countNear(zuroze, card, 20, 240, 500, 900), 20000) << "post cards in the feed";

    Picture music(dir / "music.png");
    ASSERT_TRUE(music.ok());
    EXPECT_GT(countNear(music, sent, 190, 655, 325, 720), 3000) << "the pause button";
    EXPECT_GT(colourCount(music, 120, 210, 400, 490), 20u) << "the cover";

    Picture settings(dir / "settings.png");
    ASSERT_TRUE(settings.ok());
    EXPECT_GT(countNear(settings, sent, 300, 180, 500, 370), 5000) << "the volume sliders";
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
