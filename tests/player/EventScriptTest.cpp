/*
 * Tests the text scripts that feed timed input to the player. Parsing turns each line, a frame
 * number with an action and its arguments, into one or two steps sorted by frame, or gives an
 * error naming the line. Loading from a path adds checks on what kind of file it is. A step is
 * then converted into an SDL event, with the last mouse position passed from call to call so that
 * relative motion and the wheel's position come out right.
 */
#include <gtest/gtest.h>

#include "player/EventScript.h"

#include <limits>

namespace player {
namespace {

EventScript parsed(std::string_view text) {
    auto result = parseEventScript(text);
    // A failed parse is recorded here, but the test goes on with an empty script, so callers
    // should assert the number of steps before they index into them.
    EXPECT_TRUE(result.script) << result.error;
    return result.script.value_or(EventScript{});
}

TEST(PlayerEventScript, StepsComeOutInFrameOrderWithTheirArguments) {
    auto script = parsed(R"(# a comment line
        5 click 270 480          # down now, up next frame
        2 move 10 20
        3 down 1 2 right
        3 wheel 0 -2
        4 key Return
        6 touch-down 7 100 200
        9 screenshot after.png
        9 quit
    )");
    // Eight lines give ten steps, because click and key each add a release one frame later: the
    // click at 5 is let go at 6, the key at 4 is up at 5. Steps of the same frame keep the order
    // of their lines, so at 5 the click's press comes before the key's release.
    ASSERT_EQ(script.steps.size(), 10u);
    std::vector<std::pair<int, ScriptAction>> order;
    for (const auto& s : script.steps) {
        order.emplace_back(s.frame, s.action);
    }
    const std::vector<std::pair<int, ScriptAction>> expected = {
        {2, ScriptAction::MouseMove}, {3, ScriptAction::MouseDown}, {3, ScriptAction::Wheel},
        {4, ScriptAction::KeyDown},   {5, ScriptAction::MouseDown}, {5, ScriptAction::KeyUp},
        {6, ScriptAction::MouseUp},   {6, ScriptAction::TouchDown}, {9, ScriptAction::Screenshot},
        {9, ScriptAction::Quit},
    };
    EXPECT_EQ(order, expected);

    const auto at3 = script.stepsAt(3);
    ASSERT_EQ(at3.size(), 2u);
    EXPECT_EQ(at3[0].button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(at3[1].y, -2.0f);
    const auto at6 = script.stepsAt(6);
    ASSERT_EQ(at6.size(), 2u);
    EXPECT_EQ(at6[0].x, 270.0f);
    EXPECT_EQ(at6[1].finger, 7);
    EXPECT_EQ(script.stepsAt(9)[0].file, "after.png");
    EXPECT_EQ(script.stepsAt(4)[0].key, SDLK_RETURN);
    EXPECT_TRUE(script.stepsAt(1).empty());
    EXPECT_EQ(script.lastFrame(), 9);
}

TEST(PlayerEventScript, AFaultyLineIsNamedByNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Values that parse as numbers can still be refused: nan, infinities and coordinates beyond a
    // million are not points. A click on frame 2147483647 is refused because its release would
    // need the following frame, which an int can't hold.
    const Case cases[] = {
        {"1 click 1 2\n2 clik 1 2", "line 2: unknown action 'clik'"},
        {"0 quit", "line 1: '0' is not a frame number"},
        {"x quit", "line 1: 'x' is not a frame number"},
        {"3", "line 1: an action is missing"},
        {"3 click 1", "line 1: 'click' takes 2 to 3 arguments"},
        {"3 click 1 2 left extra", "line 1: 'click' takes 2 to 3 arguments"},
        {"3 click a b", "line 1: 'a b' is not a point"},
        {"3 click 1 2 thumb", "line 1: unknown button 'thumb'"},
        {"3 key NoSuchKey", "line 1: unknown key 'NoSuchKey'"},
        {"3 quit now", "line 1: 'quit' takes 0 arguments"},
        {"3 touch-up one 1 2", "line 1: 'one' is not a finger id"},
        {"3 move nan 0", "line 1: 'nan 0' is not a point"},
        {"3 click 1 -inf", "line 1: '1 -inf' is not a point"},
        {"3 move 1e30 0", "line 1: '1e30 0' is not a point"},
        {"3 wheel 0 1000001", "line 1: '0 1000001' is not a point"},
        {"2147483647 click 1 2", "line 1: '2147483647' is not a frame number"},
    };
    for (const auto& c : cases) {
        auto result = parseEventScript(c.text);
        EXPECT_FALSE(result.script) << c.text;
        // Only the start of the message is compared, so it may go on with more detail.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << " -> " << result.error;
    }
}

TEST(PlayerEventScript, AnythingButARegularFileOfASaneSizeIsAnErrorNamingIt) {
    // The directory and device cases rely on paths found on Unix-like systems.
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/nonexistent/script.txt", "no such file"},
        {"/tmp", "a directory"},
        {"/dev/zero", "a device"},  // endless: must not be read at all
    };
    for (const auto& c : cases) {
        auto result = loadEventScript(c.path);
        EXPECT_FALSE(result.script) << c.path;
        EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST(PlayerEventScript, StepsBeyondTheBoundsBecomeEventsWithoutOverflow) {
    // The parser refuses such coordinates, so the step is filled in by hand to reach the
    // conversion's own limits.
    ScriptStep step;
    step.action = ScriptAction::MouseMove;
    step.x = 1e30f;
    step.y = std::numeric_limits<float>::quiet_NaN();
    SDL_Point last{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    auto e = toSdlEvent(step, 7, 540, 960, last);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->motion.x, 1'000'000);
    EXPECT_EQ(e->motion.y, 0);
    // From the smallest int to 1,000,000 is a distance of 2,148,483,648, more than an int holds,
    // so it is capped at the largest. The vertical distance, 0 minus the largest int, just fits.
    EXPECT_EQ(e->motion.xrel, std::numeric_limits<int>::max());
    EXPECT_EQ(e->motion.yrel, -std::numeric_limits<int>::max());
}

TEST(PlayerEventScript, StepsBecomeTheEventsADeviceWouldQueue) {
    auto script = parsed(
        "1 move 100 50\n1 down 110 60\n1 wheel 0 3\n1 touch-move 2 54 96\n1 minimize\n1 quit");
    // Each conversion reads and updates this point, so steps must be converted in order. The move
    // to 100 is relative to 0, the press then sets it to 110, 60, where the wheel turns, and the
    // finger leaves it alone.
    SDL_Point last{0, 0};
    std::vector<SDL_Event> events;
    for (const auto& step : script.steps) {
        auto e = toSdlEvent(step, 7, 540, 960, last);
        ASSERT_TRUE(e);
        events.push_back(*e);
    }
    EXPECT_EQ(events[0].type, SDL_MOUSEMOTION);
    EXPECT_EQ(events[0].motion.windowID, 7u);
    EXPECT_EQ(events[0].motion.xrel, 100);
    EXPECT_EQ(events[1].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(events[1].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(events[1].button.which, 0u);
    EXPECT_EQ(events[1].button.y, 60);
    EXPECT_EQ(events[2].type, SDL_MOUSEWHEEL);
    EXPECT_EQ(events[2].wheel.y, 3);
    // The wheel turns where the mouse is, as a real wheel's event says, so it scrolls the list
    // under the pointer rather than the window's corner.
    EXPECT_EQ(events[2].wheel.mouseX, 110);
    EXPECT_EQ(events[2].wheel.mouseY, 60);
    EXPECT_EQ(events[3].type, SDL_FINGERMOTION);
    EXPECT_EQ(events[3].tfinger.fingerId, 2);
    // SDL gives finger positions as fractions of the window: 54 of 540 and 96 of 960 are both 0.1.
    EXPECT_FLOAT_EQ(events[3].tfinger.x, 0.1f);
    EXPECT_FLOAT_EQ(events[3].tfinger.y, 0.1f);
    EXPECT_EQ(events[4].type, SDL_WINDOWEVENT);
    EXPECT_EQ(events[4].window.event, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(events[5].type, SDL_QUIT);
    EXPECT_EQ(last.x, 110);

    ScriptStep shot;
    shot.action = ScriptAction::Screenshot;
    // A screenshot has no SDL event, so the result is empty and the caller has to deal with that
    // action itself.
    EXPECT_FALSE(toSdlEvent(shot, 7, 540, 960, last));
}

}  // namespace
}  // namespace player
