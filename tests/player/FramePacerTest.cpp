#include <gtest/gtest.h>

#include "player/FramePacer.h"

namespace player {
namespace {

/// A pacer on a manual clock whose sleeps move the clock and are recorded.
struct PacedClock {
    engine::ManualClock clock;
    std::vector<double> sleeps;
    FramePacer pacer{clock, [this](double s) {
                         sleeps.push_back(s);
                         clock.advance(s);
                     }};

    /// A frame that takes `work` seconds, then the pacer's wait.
    void frame(double work) {
        clock.advance(work);
        pacer.wait();
    }
};

TEST(PlayerFramePacer, WithoutACapNothingSleeps) {
    PacedClock p;
    p.frame(0.001);
    p.frame(0.001);
    EXPECT_TRUE(p.sleeps.empty());
}

TEST(PlayerFramePacer, QuickFramesSleepOutTheirSlots) {
    PacedClock p;
    p.pacer.setFrameRate(50);  // 20 ms slots
    p.frame(0.005);            // starts the count
    const double start = p.clock.now();
    for (int i = 0; i < 10; ++i) {
        p.frame(0.005);
    }
    EXPECT_NEAR(p.clock.now() - start, 10 * 0.020, 1e-9);
    ASSERT_EQ(p.sleeps.size(), 10u);
    EXPECT_NEAR(p.sleeps.back(), 0.015, 1e-9);
}

TEST(PlayerFramePacer, ALittleLateFrameShortensTheNextSlotOnly) {
    PacedClock p;
    p.pacer.setFrameRate(50);
    p.frame(0.001);
    const double start = p.clock.now();
    p.frame(0.025);  // 5 ms over its slot: no sleep
    p.frame(0.005);  // the next slot ends 40 ms after start
    EXPECT_NEAR(p.clock.now() - start, 0.040, 1e-9);
}

TEST(PlayerFramePacer, AVeryLateFrameStartsTheCountAfresh) {
    PacedClock p;
    p.pacer.setFrameRate(50);
    p.frame(0.001);
    p.frame(0.100);  // five slots late: no catching up
    p.sleeps.clear();
    p.frame(0.005);
    ASSERT_EQ(p.sleeps.size(), 1u);
    EXPECT_NEAR(p.sleeps[0], 0.015, 1e-9);
}

TEST(PlayerFramePacer, RemovingTheCapStopsTheSleeps) {
    PacedClock p;
    p.pacer.setFrameRate(30);
    p.frame(0.001);
    p.frame(0.001);
    p.pacer.setFrameRate(0);
    p.sleeps.clear();
    p.frame(0.001);
    EXPECT_TRUE(p.sleeps.empty());
    EXPECT_EQ(p.pacer.frameRate(), 0);
}

}  // namespace
}  // namespace player
