// Uses the story scene roughly, in process on the virtual display: windows shrunk to a pixel
// or a sliver and back, bursts of taps and keys from the first frame on.
#include <gtest/gtest.h>

#include <chrono>

#include "player/Player.h"
#include "tests/player/screen/ScreenTestSupport.h"

namespace player {
namespace {

// Each test gets a new player over its own temporary directory, and SetUp runs no frame, so a test
// decides what is queued before the first one. The mouse and key helpers only push events onto
// SDL's queue; a later runFrame has to take them.
struct PlayerHardUse : ::testing::Test {
    testing::TempDirectory dir;
    // Declared after dir, so it is destroyed first, while dir still exists.
    std::unique_ptr<Player> player;

    void SetUp() override {
        PlayerOptions options;
        options.dataDirectory = dir.path();
        options.window = WindowSize{270, 480};
        options.audioDriver = "dummy";
        player = std::make_unique<Player>(options, std::chrono::steady_clock::now());
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(player->runFrame());
        }
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = player->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void key(SDL_Keycode code) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = player->window().id();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = code;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }
    engine::Application& app() { return player->engine().application(); }
};

TEST_F(PlayerHardUse, TinyAndSliverWindowsAndBackKeepASanePhone) {
    frames(2);
    struct Size {
        int w, h;
    };
    // The last size must stay 270x480, since the checks after the loop expect that screen again.
    for (const Size s : {Size{1, 1}, Size{50, 2000}, Size{2000, 50}, Size{1, 1}, Size{270, 480}}) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        SDL_SetWindowSize(player->window().sdlWindow(), s.w, s.h);
        frames(1);
        // Integer division keeps the tap inside: in a 1x1 window it lands on 0,0, the only pixel.
        mouse(SDL_MOUSEBUTTONDOWN, s.w / 2, s.h / 2);
        mouse(SDL_MOUSEBUTTONUP, s.w / 2, s.h / 2);
        frames(2);
        // At 9:16 a phone in a 1x1 window would be 0.56 pixels wide, which plain truncation would
        // turn into 0.
        EXPECT_GT(app().screenWidth(), 0);
        EXPECT_GT(app().screenHeight(), 0);
    }
    EXPECT_EQ(app().screenWidth(), 270);
    EXPECT_EQ(app().screenHeight(), 480);
}

TEST_F(PlayerHardUse, BurstsOfTapsAndEscapesFromTheFirstFrameOnAreTaken) {
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 8; ++i) {
            // The remainders keep taps within 270x480 and repeatable: round 29, i 7 gives 1444 %
            // 270 = 94 and 2842 % 480 = 442.
            const int x = (round * 37 + i * 53) % 270;
            const int y = (round * 91 + i * 29) % 480;
            mouse(SDL_MOUSEBUTTONDOWN, x, y);
            mouse(SDL_MOUSEBUTTONUP, x, y);
        }
        // True in rounds 2, 5, up to 29; the Escape queues behind that round's eight taps.
        if (round % 3 == 2) {
            key(SDLK_ESCAPE);
        }
        if (!player->runFrame()) {
            break;  // an Escape on the home screen may quit the game: that is a clean end
        }
    }
}

}  // namespace
}  // namespace player
