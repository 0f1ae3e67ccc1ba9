/*
 * Feeds hand-made SDL events to the input mapper and checks what reaches the UI. The mapper passes
 * pointers to the engine's event system and keys to its keyboard, and the results show up when the
 * engine steps, so tests call handle, then run a frame, then read the probe or the keys. SDL
 * counts y from the top and the UI from the bottom, so the expected positions are flipped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player/InputMapper.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace player {
namespace {

namespace ui = engine::ui;
using ui::testing::EveryProbe;
using ui::testing::Journal;

// A `which` of 0 stands for a real mouse here; SDL marks clicks it makes up from touches with
// SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports fingers, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

/// A 100 × 200 screen whose whole canvas is one probe: every pointer event is recorded with its
/// data.
struct PlayerInputMapper : ::testing::Test {
    engine::Engine engine;
    Journal journal;
    EveryProbe* probe = nullptr;
    std::vector<ui::PointerEventData> seen;
    // Built from the engine, so it has to be declared after it.
    InputMapper input{ui::EventSystem::of(engine), ui::Keyboard::of(engine)};

    PlayerInputMapper() {
        engine.application().setScreenSize(100, 200);
        ui::Canvas& canvas =
            ui::makeCanvas(engine, {.referenceResolution = {100, 200}, .matchWidthOrHeight = 0});
        ui::Image& area = ui::makeImage(canvas, {.name = "Area", .stretch = true});
        probe = &area.object().addComponent<EveryProbe>(&journal);
        // Window and output have the same size here, so one window unit is one pixel unless a test
        // sets another screen.
        input.setScreen({100, 200}, {100, 200});
        engine.step(0.016);
    }
    void frame() { engine.step(0.016); }
};

TEST_F(PlayerInputMapper, MouseButtonsAreThePrimaryAndRightPointerAtPixelCentres) {
    ASSERT_TRUE(input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)));
    frame();
    EXPECT_EQ(probe->last.pointerId, ui::EventSystem::MousePointerId);
    EXPECT_EQ(probe->last.button, ui::PointerButton::Primary);
    // Half a pixel leads to the centre: x is 10 + 0.5, y is 200 - 20 - 0.5 = 179.5. The bottom
    // row, 199, gives 0.5 below.
    EXPECT_EQ(probe->last.position, (ui::Vec2{10.5f, 179.5f}));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
    frame();
    EXPECT_EQ(journal.back(), "Area.click");

    journal.clear();
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 199));
    frame();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(probe->last.button, ui::PointerButton::Right);
    EXPECT_EQ(probe->last.position, (ui::Vec2{50.5f, 0.5f}));
}

TEST_F(PlayerInputMapper, TheWheelScrollsAtTheMouse) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Only the precise amounts are filled in and the whole-number ones stay 0, so the scroll must
    // come from these.
    e.wheel.preciseY = 2.0f;
    e.wheel.preciseX = -1.0f;
    e.wheel.mouseX = 30;
    e.wheel.mouseY = 40;
    ASSERT_TRUE(input.handle(e));
    frame();
    ASSERT_EQ(journal.back(), "Area.scroll");
    EXPECT_EQ(probe->last.scrollDelta, (ui::Vec2{-1.0f, 2.0f}));
    EXPECT_EQ(probe->last.position, (ui::Vec2{30.5f, 159.5f}));

    // With the flipped direction SDL reports the amounts with opposite sign, so both axes are
    // negated.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.handle(e);
    frame();
    EXPECT_EQ(probe->last.scrollDelta, (ui::Vec2{1.0f, -2.0f}));
}

TEST_F(PlayerInputMapper, FingersArePointersOfTheirOwnNumberedFromZero) {
    // SDL's finger ids can be any number; the mapper gives each finger the lowest free one, so 901
    // becomes pointer 0 and 77 becomes pointer 1. No half pixel is added for fingers: 0.25 of 100
    // is exactly 25.
    input.handle(finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f));
    frame();
    EXPECT_EQ(probe->last.pointerId, 0);
    EXPECT_EQ(probe->last.position, (ui::Vec2{25.0f, 100.0f}));
    input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    frame();
    EXPECT_EQ(probe->last.pointerId, 1);
    EXPECT_EQ(input.fingersDown(), 2u);

    input.handle(finger(SDL_FINGERUP, 901, 0.25f, 0.5f));
    frame();
    EXPECT_EQ(probe->last.pointerId, 0);
    input.handle(finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f));  // the freed number comes back
    frame();
    EXPECT_EQ(probe->last.pointerId, 0);
    EXPECT_FLOAT_EQ(probe->last.position.y, 20.0f);

    journal.clear();
    // A finger whose press wasn't seen has no pointer number, so its motion and release are
    // dropped and create no pointer.
    input.handle(finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f));  // never went down here
    input.handle(finger(SDL_FINGERUP, 12345, 0.1f, 0.1f));
    frame();
    EXPECT_TRUE(journal.empty());
}

// SDL can report one touch as a click too, and one click as a touch. Passing on both would press
// everything twice. The mapper still returns true for the twin, so true means the event was taken,
// not that it had an effect.
TEST_F(PlayerInputMapper, MadeUpTwinsOfTouchesAndClicksAreDropped) {
    EXPECT_TRUE(
        input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(input.fingersDown(), 0u);
}

TEST_F(PlayerInputMapper, AHighDensityOutputScalesWindowCoordinates) {
    engine.application().setScreenSize(200, 400);
    input.setScreen({100, 200}, {200, 400});
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    frame();
    // The half pixel is added before scaling: 10.5 × 2 = 21, and 400 - 20.5 × 2 = 359. Adding it
    // afterwards would give 20.5.
    EXPECT_EQ(probe->last.position, (ui::Vec2{21.0f, 359.0f}));
}

TEST_F(PlayerInputMapper, ALetterboxedScreenTakesPositionsFromItsViewport) {
    // A 300 × 200 window with the 100 × 200 screen in its middle third.
    input.setScreen({300, 200}, {300, 200}, SDL_Rect{100, 0, 100, 200});
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 20));
    frame();
    // The viewport's left edge is taken off first: 110 - 100 + 0.5 = 10.5.
    EXPECT_EQ(probe->last.position, (ui::Vec2{10.5f, 179.5f}));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 20));
    frame();
    EXPECT_EQ(journal.back(), "Area.click");
    journal.clear();
    // On the dark bar beside the phone nothing is hit.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20));
    frame();
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Area.down")));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Area.click")));
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
    frame();
    // Finger fractions span the whole window and not the viewport: 0.5 of 300 is 150, less 100 is
    // 50, and 0.25 of 200 from the top is 150 from the bottom.
    EXPECT_EQ(probe->last.position, (ui::Vec2{50.0f, 150.0f}));
}

TEST_F(PlayerInputMapper, KeysArePressedInTheFrameTheyWentDown) {
    auto& keys = ui::Keyboard::of(engine);
    input.handle(key(SDL_KEYDOWN, SDLK_a));
    frame();
    EXPECT_TRUE(keys.wasPressed(ui::Key::A));
    // A repeat must not count as a new press, or holding a key would act again and again; the key
    // just stays down.
    input.handle(key(SDL_KEYDOWN, SDLK_a, 1));  // held: SDL repeats
    frame();
    EXPECT_FALSE(keys.wasPressed(ui::Key::A));
    EXPECT_TRUE(keys.isDown(ui::Key::A));
    input.handle(key(SDL_KEYUP, SDLK_a));
    frame();
    EXPECT_TRUE(keys.wasReleased(ui::Key::A));
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_CAPSLOCK)));  // taken, not known: nothing
}

// False tells the caller that the event is still its own to handle.
TEST_F(PlayerInputMapper, WindowEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.handle(e));
}

TEST(PlayerKeyFromSdl, KeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        std::optional<ui::Key> key;
    };
    // Both Enter keys map to Return, so the UI can't tell them apart. Keys without a counterpart,
    // such as the modifiers and F13 here, give no value instead of a nearby key.
    const Case cases[] = {
        {SDLK_a, ui::Key::A},
        {SDLK_z, ui::Key::Z},
        {SDLK_0, ui::Key::Alpha0},
        {SDLK_9, ui::Key::Alpha9},
        {SDLK_RETURN, ui::Key::Return},
        {SDLK_KP_ENTER, ui::Key::Return},
        {SDLK_ESCAPE, ui::Key::Escape},
        {SDLK_SPACE, ui::Key::Space},
        {SDLK_BACKSPACE, ui::Key::Backspace},
        {SDLK_TAB, ui::Key::Tab},
        {SDLK_DELETE, ui::Key::Delete},
        {SDLK_UP, ui::Key::UpArrow},
        {SDLK_DOWN, ui::Key::DownArrow},
        {SDLK_LEFT, ui::Key::LeftArrow},
        {SDLK_RIGHT, ui::Key::RightArrow},
        {SDLK_F1, ui::Key::F1},
        {SDLK_F12, ui::Key::F12},
        {SDLK_CAPSLOCK, std::nullopt},
        {SDLK_LSHIFT, std::nullopt},
        {SDLK_F13, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    }
}

}  // namespace
}  // namespace player
