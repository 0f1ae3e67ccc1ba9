/*
 * Deals track indices from ShuffleScheduler and checks that a pass covers each index once and in
 * which cases the index played last can come up again. The random source is seeded, so an order
 * seen once can be produced again. next() deals from the current order, and SetLastPlayed() tells
 * the scheduler what was played, which rearranges the order before the first pick but not after
 * it.
 */
#include "Scripts/AudioScripts/ShuffleScheduler.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Comparing the sorted copy with 0 to count - 1 catches duplicates, gaps and a wrong size; for
// count 0 both are empty.
bool isPermutation(const std::vector<int>& order, int count) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(static_cast<std::size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    return sorted == expected;
}

/// The first seed whose fresh order of `count` satisfies `want`.
template <class Pred>
std::uint32_t seedWhere(int count, Pred want) {
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
        engine::Random random(seed);
        ShuffleScheduler s(random, count);
        if (want(s.order())) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

TEST(ShuffleSchedulerTest, AFreshOrderIsAShuffledPermutationWithNothingDealt) {
    for (int count : {0, 1, 2, 5, 12}) {
        engine::Random random(7);
        ShuffleScheduler s(random, count);
        EXPECT_TRUE(isPermutation(s.order(), count)) << count;
        EXPECT_EQ(s.cursor(), -1);
        EXPECT_EQ(s.lastPlayed(), -1);
    }
    bool someShuffled = false;
    for (std::uint32_t seed = 1; seed < 20 && !someShuffled; ++seed) {
        engine::Random random(seed);
        ShuffleScheduler s(random, 6);
        someShuffled = s.order() != std::vector<int>{0, 1, 2, 3, 4, 5};
    }
    EXPECT_TRUE(someShuffled) << "orders are actually shuffled";
}

TEST(ShuffleSchedulerTest, AFirstTrackReportedBeforeAnyPickIsMovedToTheEndOfTheFreshOrder) {
    const auto seed = seedWhere(3, [](const std::vector<int>& o) { return o.front() == 1; });
    engine::Random random(seed);
    ShuffleScheduler s(random, 3);
    // The reported index is at the front, so it changes places with the last entry: {1, 0, 2}
    // becomes {2, 0, 1}.
    const std::vector<int> fresh = s.order();
    s.SetLastPlayed(1);
    EXPECT_EQ(s.order(), (std::vector<int>{fresh[2], fresh[1], 1}));
    const int first = s.next(3);
    const int second = s.next(3);
    const int third = s.next(3);
    EXPECT_NE(first, 1);
    EXPECT_EQ(third, 1) << "the first track still comes once in the pass, not right after itself";
    EXPECT_TRUE(isPermutation({first, second, third}, 3));
}

TEST(ShuffleSchedulerTest, ReportingAfterAPickOnlyRecordsTheIndex) {
    // The second entry has to be 2, so that after one pick the reported index is the one due next.
    const auto seed = seedWhere(4, [](const std::vector<int>& o) { return o[1] == 2; });
    engine::Random random(seed);
    ShuffleScheduler s(random, 4);
    s.next(4);
    const std::vector<int> before = s.order();
    s.SetLastPlayed(2);  // the entry that would be dealt next
    EXPECT_EQ(s.lastPlayed(), 2);
    EXPECT_EQ(s.order(), before);
    EXPECT_EQ(s.next(4), 2);
}

TEST(ShuffleSchedulerTest, DealsPassAfterPassWithoutEverRepeatingTheLastIndex) {
    struct Case {
        int count;
        std::uint32_t seed;
    };
    for (const Case c : {Case{2, 1}, Case{2, 99}, Case{3, 5}, Case{3, 123}, Case{7, 42}}) {
        engine::Random random(c.seed);
        ShuffleScheduler s(random, c.count);
        // Stands for the track that started before any pick. Since last carries over from pass to
        // pass, the first pick of a pass is also tested against the end of the one before.
        int last = random.range(0, c.count);
        s.SetLastPlayed(last);
        for (int pass = 0; pass < 40; ++pass) {
            std::vector<int> dealt;
            for (int i = 0; i < c.count; ++i) {
                const int index = s.next(c.count);
                ASSERT_NE(index, last) << "count " << c.count << " pass " << pass;
                s.SetLastPlayed(index);
                dealt.push_back(index);
                last = index;
            }
            ASSERT_TRUE(isPermutation(dealt, c.count)) << "each pass deals every index once";
        }
    }
}

TEST(ShuffleSchedulerTest, TwoTracksAlternateFromTheFirstOn) {
    for (std::uint32_t seed = 1; seed < 30; ++seed) {
        engine::Random random(seed);
        ShuffleScheduler s(random, 2);
        int last = static_cast<int>(seed % 2);
        // Only this first index is reported; the picks after it alternate without further reports.
        s.SetLastPlayed(last);
        for (int i = 0; i < 20; ++i) {
            const int index = s.next(2);
            ASSERT_EQ(index, 1 - last) << "seed " << seed << " pick " << i;
            last = index;
        }
    }
}

TEST(ShuffleSchedulerTest, AnotherCountRebuildsAndDealsTheNewFirstEntryUnchecked) {
    engine::Random random(11);
    ShuffleScheduler s(random, 3);
    s.SetLastPlayed(0);
    s.next(3);
    // Find a continuation whose rebuilt order of 5 begins with the index played last.
    std::optional<std::uint32_t> found;
    for (std::uint32_t seed2 = 1; seed2 < 10000 && !found; ++seed2) {
        engine::Random probe(seed2);
        ShuffleScheduler p(probe, 5);
        if (p.order().front() == s.lastPlayed()) {
            found = seed2;
        }
    }
    ASSERT_TRUE(found);
    // Seeding again makes the rebuild draw the numbers of the probe, so its order starts with the
    // index played last and the pick repeats it.
    random.setSeed(*found);
    const int last = s.lastPlayed();
    EXPECT_EQ(s.next(5), last) << "after a rebuild the pick is not tested against the last";
    EXPECT_EQ(s.order().size(), 5u);
    EXPECT_EQ(s.cursor(), 0);
    EXPECT_TRUE(isPermutation(s.order(), 5));
}

TEST(ShuffleSchedulerTest, SmallCountsDealWhatTheyCan) {
    engine::Random random(3);
    ShuffleScheduler one(random, 1);
    one.SetLastPlayed(0);
    EXPECT_EQ(one.next(1), 0);
    EXPECT_EQ(one.next(1), 0) << "one index can only repeat";

    ShuffleScheduler none(random, 0);
    // Zero and negative counts deal -1 and leave the last played index at its starting value.
    EXPECT_EQ(none.next(0), -1);
    EXPECT_EQ(none.next(-3), -1);
    EXPECT_TRUE(none.order().empty());
    EXPECT_EQ(none.lastPlayed(), -1);
}

}  // namespace
