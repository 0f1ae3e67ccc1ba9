/*
 * Checks how a command line becomes player options, and how window sizes are read from text or
 * fitted to a display. Argument lists pass through one small helper into the parser, whose result
 * carries either a set of options or an exit code with a message. The size functions are pure, so
 * tables of inputs and expected results cover them without opening a window.
 */
#include <gtest/gtest.h>

#include "player/PlayerOptions.h"
#include "player/PlayerWindow.h"

namespace player {
namespace {

// The parser expects the program's name in front, as in argv. `args` is a copy, so the caller's
// list keeps its option as the first element, which the failure messages below print.
ParsedCommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "phonestory");
    return parseCommandLine(args);
}

TEST(PlayerOptions, DefaultsWithoutArguments) {
    auto parsed = parse({});
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.options);
    const PlayerOptions& o = *parsed.options;
    EXPECT_TRUE(o.dataDirectory.empty());
    EXPECT_TRUE(o.scene.empty());
    EXPECT_FALSE(o.window);
    EXPECT_FALSE(o.frames);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.culture.empty());
    EXPECT_EQ(o.renderer, RendererChoice::Software);
    EXPECT_FALSE(o.stats);
    EXPECT_FALSE(o.verbose);
}

TEST(PlayerOptions, EveryOptionIsRead) {
    auto parsed = parse({"--data-dir", "/tmp/d",         "--scene",  "Home",         "--window",
                         "540x960",    "--frames",       "12",       "--screenshot", "out.png",
                         "--culture",  "de-DE",          "--script", "s.txt",        "--renderer",
                         "auto",       "--audio-driver", "dummy",    "--stats",      "--verbose"});
    ASSERT_TRUE(parsed.options) << parsed.message;
    const PlayerOptions& o = *parsed.options;
    EXPECT_EQ(o.dataDirectory, "/tmp/d");
    EXPECT_EQ(o.scene, "Home");
    EXPECT_EQ(o.window, (WindowSize{540, 960}));
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.culture, "de-DE");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.renderer, RendererChoice::Automatic);
    EXPECT_EQ(o.audioDriver, "dummy");
    EXPECT_TRUE(o.stats);
    EXPECT_TRUE(o.verbose);
}

TEST(PlayerOptions, BadLinesAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "540"},  {"--window", "0x960"},    {"--window", "axb"},  {"--frames", "0"},
        {"--frames", "many"}, {"--renderer", "vulkan"}, {"--no-such-option"}, {"--scene"},
    };
    for (const auto& args : bad) {
        auto parsed = parse(args);
        // Empty options alone don't mean an error, since `--help` gives them too; the non-zero
        // exit code tells the two apart.
        EXPECT_FALSE(parsed.options) << args.front();
        EXPECT_NE(parsed.exitCode, 0) << args.front();
        EXPECT_FALSE(parsed.message.empty()) << args.front();
    }
}

TEST(PlayerOptions, HelpExitsCleanlyWithTheOptionList) {
    auto parsed = parse({"--help"});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_NE(parsed.message.find("--screenshot"), std::string::npos);
}

TEST(PlayerOptions, WindowSizes) {
    struct Case {
        const char* text;
        std::optional<WindowSize> size;
    };
    // The limit is 16384 for a side, inclusive, and the separator may be a capital X. A sign, a
    // space or a third number refuses the whole text.
    const Case cases[] = {
        {"540x960", WindowSize{540, 960}},
        {"1X1", WindowSize{1, 1}},
        {"16384x16384", WindowSize{16384, 16384}},
        {"16385x10", std::nullopt},
        {"x960", std::nullopt},
        {"540x", std::nullopt},
        {"-5x10", std::nullopt},
        {"5x10x3", std::nullopt},
        {"5 x10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseWindowSize(c.text), c.size) << c.text;
    }
}

}  // namespace
}  // namespace player

namespace player {
namespace {

TEST(PlayerDefaultWindow, APortraitPhoneFittedToTheDisplay) {
    struct Case {
        WindowSize usable;
        WindowSize window;
    };
    // The shape is 9:16. For 1280 × 1024, nine tenths of 1024 is 921.6, cut to 921, and 921 × 9 /
    // 16 gives 518. For 1920 × 1080 the same share would be 972, so the 960 limit applies.
    const Case cases[] = {
        {{1920, 1080}, {540, 960}},  // at most 960 high
        {{1280, 1024}, {518, 921}},  // nine tenths of the height
        {{400, 1200}, {360, 640}},   // a narrow display: nine tenths of the width
        {{50, 80}, {90, 160}},       // never smaller than 90 × 160
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultPortraitSize(c.usable), c.window)
            << c.usable.width << "x" << c.usable.height;
    }
}

}  // namespace
}  // namespace player
