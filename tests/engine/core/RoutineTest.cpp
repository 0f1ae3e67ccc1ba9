/*
 * Runs coroutine routines frame by frame and checks when they resume and what ends them. Runner's
 * coroutines write to a journal; the tests start them, move the clock with step() or advance(),
 * then compare the journal or the state of the handle. A routine belongs to the component that
 * started it, so deactivating or destroying that component's object stops it too.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Runner : Component {
    PHONESTORY_COMPONENT(Runner)
public:
    std::vector<std::string> journal;

    // The text is taken by value so that it lives in the coroutine frame. A reference to the
    // caller's temporary would dangle by the time the wait resumes.
    Routine waitThenNote(double seconds, std::string what) {
        journal.push_back("begin " + what);
        co_await WaitForSeconds{seconds};
        journal.push_back(what + " at " + std::to_string(engine().time().frameCount));
    }
    Routine realWait(double seconds) {
        co_await WaitForSecondsRealtime{seconds};
        journal.push_back("real");
    }
    Routine everyFrame() {
        for (;;) {
            journal.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine outer() {
        journal.push_back("outer begin");
        co_await waitThenNote(0.1, "inner");
        journal.push_back("outer end");
    }
    Routine failing() {
        co_await NextFrame{};
        throw std::runtime_error("step failed");
    }
};

struct RoutineFixture : ::testing::Test {
    Engine e;
    // Built from the engine, so e has to be declared first.
    Runner& r = e.createObject("R").addComponent<Runner>();
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartAndWaitEndsOnFirstFrameAtOrAfterIt) {
    r.startRoutine(r.waitThenNote(0.15, "wait"));
    EXPECT_EQ(r.journal, (std::vector<std::string>{"begin wait"}));
    e.advance(0.10, 0.05);  // frames 1, 2 at 0.05, 0.10
    EXPECT_EQ(r.journal.size(), 1u);
    e.step(0.05);  // frame 3 at 0.15
    EXPECT_EQ(r.journal.back(), "wait at 3");
}

TEST_F(RoutineFixture, ZeroWaitStillWaitsForTheNextFrame) {
    e.step(0.016);
    r.startRoutine(r.waitThenNote(0.0, "zero"));
    EXPECT_EQ(r.journal.size(), 1u);
    e.step(0.016);
    EXPECT_EQ(r.journal.back(), "zero at 2");
}

TEST_F(RoutineFixture, GameTimeFreezesAtTimeScaleZeroWhileRealTimeGoesOn) {
    r.startRoutine(r.waitThenNote(0.1, "game"));
    r.startRoutine(r.realWait(0.1));
    e.setTimeScale(0);
    // Ten frames pass with game time held at 0: the 0.1 s real wait ends, the 0.1 s game wait does
    // not.
    e.advance(0.5, 0.05);
    EXPECT_EQ(r.journal, (std::vector<std::string>{"begin game", "real"}));
    EXPECT_DOUBLE_EQ(e.time().time, 0.0);
    e.setTimeScale(1);
    e.advance(0.1, 0.05);
    EXPECT_EQ(r.journal.back().rfind("game at", 0), 0u);
}

TEST_F(RoutineFixture, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    auto h = r.startRoutine(r.everyFrame());
    e.step(0.016);
    r.setEnabled(false);
    e.step(0.016);
    // One tick inside startRoutine and one in each of the two steps make three, the last with the
    // component disabled.
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "tick"), 3);
    EXPECT_TRUE(h.running());
    r.object().setActive(false);
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(h.empty()) << "a handle stays assigned after its routine ended";
    r.object().setActive(true);
    // Reactivating the object does not revive the stopped routine, so the count stays at three.
    e.step(0.016);
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "tick"), 3);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    r.object().setActive(false);
    auto h = r.startRoutine(r.everyFrame());
    EXPECT_TRUE(h.empty());
    EXPECT_TRUE(r.journal.empty());
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineFixture, StopByHandleStopAllAndNestedRoutines) {
    auto a = r.startRoutine(r.everyFrame());
    r.stopRoutine(a);
    EXPECT_FALSE(a.running());
    r.startRoutine(r.outer());
    r.startRoutine(r.everyFrame());
    e.advance(0.2, 0.05);
    auto outerEnd = std::find(r.journal.begin(), r.journal.end(), "outer end");
    ASSERT_NE(outerEnd, r.journal.end());
    // A missing "inner at 2" fails here as well: find would return end(), which is not before
    // outerEnd.
    EXPECT_LT(std::find(r.journal.begin(), r.journal.end(), "inner at 2"), outerEnd);
    r.stopAllRoutines();
    EXPECT_EQ(e.routines().routineCount(), 0u);
}

TEST_F(RoutineFixture, AnExceptionEndsTheRoutineAndIsLogged) {
    auto h = r.startRoutine(r.failing());
    // failing() suspends once inside startRoutine, so the throw happens during this step and must
    // not escape from it.
    e.step(0.016);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "step failed"));
    EXPECT_EQ(e.log().entries().back().context, "Runner on 'R'");
}

TEST_F(RoutineFixture, DestroyedOwnerTakesItsRoutinesAlong) {
    auto h = r.startRoutine(r.everyFrame());
    r.object().destroy();
    e.step(0.016);
    EXPECT_FALSE(h.running());
    e.step(0.016);
}

TEST_F(RoutineFixture, TimedCallsRunOnceAndCanBeCancelledByName) {
    int a = 0, b = 0;
    r.invoke("A", 0.1, [&] { ++a; });
    r.invoke("B", 0.1, [&] { ++b; });
    EXPECT_TRUE(r.isInvoking("B"));
    r.cancelInvoke("B");
    // Six frames run well past the due time of 0.1 s, so a count of one also shows that the call
    // does not repeat.
    e.advance(0.3, 0.05);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(r.isInvoking("A"));
}

}  // namespace
}  // namespace engine
