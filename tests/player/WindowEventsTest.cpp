/*
 * Hands hand-built SDL events straight to a WindowEvents, without going through SDL's queue, and
 * checks both sides of the result: the focus and pause callbacks that a component in the engine
 * records, and the pause and quit flags of the WindowEvents itself. The fixture adds the component
 * and steps the engine once before a test body runs, so callbacks land in one shared list that can
 * be compared in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "player/WindowEvents.h"

namespace player {
namespace {

/// Writes each focus and pause change it hears.
class Listener : public engine::Component {
    PHONESTORY_COMPONENT(Listener)
public:
    // The callbacks use the pointer unchecked, so a listener that is to hear anything must be
    // built with a list.
    explicit Listener(std::vector<std::string>* heard = nullptr) : heard(heard) {}
    std::vector<std::string>* heard;
    void onFocus(bool on) override { heard->push_back(on ? "focus" : "blur"); }
    void onPause(bool on) override { heard->push_back(on ? "pause" : "resume"); }
};

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

struct PlayerWindowEvents : ::testing::Test {
    engine::Engine engine;
    std::vector<std::string> heard;
    WindowEvents events{engine};

    void SetUp() override {
        engine.createObject("Listener").addComponent<Listener>(&heard);
        engine.step(0.02);
    }
    void send(std::initializer_list<SDL_WindowEventID> ids) {
        for (auto id : ids) {
            EXPECT_TRUE(events.handle(windowEvent(id)));
        }
        // One step follows the whole batch, so all events of one call fall into the same frame.
        engine.step(0.02);
    }
};

TEST_F(PlayerWindowEvents, FocusAndMinimisingBecomeFocusAndPauseOnce) {
    send({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED});
    EXPECT_TRUE(events.takePauseStarted());
    // Taking the flag clears it: one pause gives a single true.
    EXPECT_FALSE(events.takePauseStarted());
    send({SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED});
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(engine.application().focused());
    EXPECT_FALSE(engine.application().paused());
}

TEST_F(PlayerWindowEvents, RestoringAWindowThatWasNotMinimisedIsNoResume) {
    // No minimise came first, so the restore has no pause to end, and the focus gain changes
    // nothing either.
    send({SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(events.takePauseStarted());
}

TEST_F(PlayerWindowEvents, ClosingTheWindowOrQuittingAsksToQuit) {
    EXPECT_FALSE(events.quitRequested());
    send({SDL_WINDOWEVENT_CLOSE});
    EXPECT_TRUE(events.quitRequested());

    WindowEvents other{engine};
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(other.handle(quit));
    EXPECT_TRUE(other.quitRequested());
}

TEST_F(PlayerWindowEvents, OtherEventsAreLeftToTheInput) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(events.handle(e));
}

}  // namespace
}  // namespace player
