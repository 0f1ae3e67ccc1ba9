// Starts the player on each story scene on the virtual display and walks through the phone as
// a player would, taking a screenshot of each stop: home, a chat, ZuRoze, the gallery, the
// picture viewer and the settings.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/player/screen/ScreenTestSupport.h"

namespace player {
namespace {

using testing::Picture;

/// Where the kit's phone puts what the tour taps, in a 540 × 960 window (pixels, y down).
/// Every scene has the same phone; only its contacts and pictures differ.
struct Point {
    int x, y;
};
constexpr Point NoticeOk{270, 566};
constexpr Point MessagesApp{67, 331};
constexpr Point ZuRozeApp{202, 331};
constexpr Point GalleryApp{338, 331};
constexpr Point SettingsApp{67, 496};
constexpr Point FirstContact{270, 223};
constexpr Point HeaderBack{86, 99};
constexpr Point FirstPicture{93, 257};
constexpr Point ViewerClose{484, 99};

/// One stop of the tour: the taps that lead there, each a few frames after the one before,
/// and the frames to wait before the screenshot.
struct Stop {
    const char* name;
    std::vector<Point> taps;
    int settle;
};

const std::vector<Stop> Tour = {
    {"home", {NoticeOk}, 4},
    // The first line comes after a pause and types out.
    {"chat", {MessagesApp, FirstContact}, 150},
    {"zuroze", {HeaderBack, HeaderBack, ZuRozeApp}, 10},
    {"gallery", {HeaderBack, GalleryApp}, 10},
    {"viewer", {FirstPicture}, 12},
    {"settings", {ViewerClose, HeaderBack, SettingsApp}, 10},
};

/// Samples of a picture on a coarse grid, to tell screens apart.
std::vector<std::uint32_t> samples(const Picture& p) {
    std::vector<std::uint32_t> out;
    for (int y = 4; y < p.height(); y += 16) {
        for (int x = 4; x < p.width(); x += 16) {
            const SDL_Color c = p.pixel(x, y);
            out.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
        }
    }
    return out;
}

class StoryTour : public ::testing::TestWithParam<const char*> {
protected:
    testing::TempDirectory dir;
};

TEST_P(StoryTour, EachStopShowsItsOwnScreen) {
    std::string script;
    int frame = 2;
    for (const Stop& stop : Tour) {
        for (const Point& tap : stop.taps) {
            script += std::to_string(frame) + " click " + std::to_string(tap.x) + " " +
                      std::to_string(tap.y) + "\n";
            frame += 4;
        }
        frame += stop.settle;
        script += std::to_string(frame) + " screenshot " + (dir / stop.name).string() + ".png\n";
        frame += 2;
    }
    testing::writeFile(dir / "tour.txt", script);
    const auto log = dir / "player.log";
    ASSERT_EQ(testing::runPlayer({"--data-dir", dir.path().string(), "--audio-driver", "dummy",
                                  "--window", "540x960", "--scene", GetParam(), "--frames",
                                  std::to_string(frame), "--script", (dir / "tour.txt").string()},
                                 log),
              0)
        << testing::readFile(log);

    // Keep the pictures for a look when asked: PHONESTORY_TOUR_DIR=<folder>.
    const char* keep = std::getenv("PHONESTORY_TOUR_DIR");
    std::vector<std::vector<std::uint32_t>> seen;
    for (const Stop& stop : Tour) {
        const auto file = dir.path() / (std::string(stop.name) + ".png");
        Picture p(file);
        ASSERT_TRUE(p.ok()) << stop.name;
        EXPECT_EQ(p.width(), 540);
        EXPECT_EQ(p.height(), 960);
        const std::vector<std::uint32_t> now = samples(p);
        EXPECT_GT(std::set<std::uint32_t>(now.begin(), now.end()).size(), 8u)
            << stop.name << " shows more than a plain colour";
        for (const auto& before : seen) {
            EXPECT_NE(now, before) << stop.name << " looks like an earlier stop";
        }
        seen.push_back(now);
        if (keep != nullptr) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(
                file,
                std::filesystem::path(keep) / (std::string(GetParam()) + " " + stop.name + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoryTour,
                         ::testing::Values("Marrowgate Scene", "Thornlea Scene", "Ashgrove Room"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace player
