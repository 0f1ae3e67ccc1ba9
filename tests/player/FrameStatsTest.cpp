/*
 * Feeds a few frame timings into the statistics and checks the sums and the summary text made from
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player/FrameStats.h"

namespace player {
namespace {

TEST(FrameStats, FramesCountByWhetherTheyDrewAndTheFirstCountsApart) {
    FrameStats stats;
    stats.firstFrameMs = 40.0;
    // Kept out of the drawn sums, or its 30 ms would become the slowest frame.
    stats.addFrame(30.0, 30.0, true);  // the first: start-up
    stats.addFrame(2.0, 1.5, true);
    stats.addFrame(4.0, 3.0, true);
    stats.addFrame(0.5, 0.02, false);
    stats.addFrame(0.5, 0.04, false);
    EXPECT_EQ(stats.frames, 5);
    EXPECT_EQ(stats.drawnFrames, 2);
    EXPECT_DOUBLE_EQ(stats.drawnMs, 6.0);
    EXPECT_DOUBLE_EQ(stats.slowestFrameMs, 4.0);
    EXPECT_EQ(stats.unchangedFrames, 2);
    // Unchanged frames add up the second time passed, 0.02 + 0.04, giving the 0.030 ms average
    // below; drawn frames add up the first, 2 + 4.
    EXPECT_DOUBLE_EQ(stats.unchangedCpuMs, 0.06);
    EXPECT_THAT(stats.summary(),
                ::testing::StartsWith("first frame shown after 40.0 ms; 4 more frames: 2 with "
                                      "nothing changed (0.030 ms of CPU each), 2 drawn (3.00 ms "
                                      "each, slowest 4.00 ms)"));
    // The closing part appears only once the quit and save times are set.
    EXPECT_THAT(stats.summary(), ::testing::Not(::testing::HasSubstr("quit")));
    stats.quitMs = 0.4;
    stats.saveMs = 3.1;
    stats.finish(1000.0);
    EXPECT_GT(stats.peakMemoryMiB, 1.0);
    EXPECT_THAT(stats.summary(), ::testing::EndsWith("; quit frame 0.40 ms, save 3.10 ms"));
}

}  // namespace
}  // namespace player
