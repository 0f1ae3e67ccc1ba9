/*
 * Checks a manual clock that moves only when told to, and a system clock that is compared with the
 * C library's local time.
 */
#include "engine/culture/LocalClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(ManualLocalClock, StandsStillUntilSetOrAdvanced) {
    ManualLocalClock clock(DateTime(2025, 12, 31, 23, 59, 30));
    EXPECT_EQ(clock.now(), DateTime(2025, 12, 31, 23, 59, 30));
    // From 23:59:30 this crosses midnight into the next year; a negative duration below goes back
    // over it.
    clock.advance(seconds(45));
    EXPECT_EQ(clock.now(), DateTime(2026, 1, 1, 0, 0, 15));
    clock.advance(-minutes(1));
    EXPECT_EQ(clock.now(), DateTime(2025, 12, 31, 23, 59, 15));
    clock.set(DateTime(2030, 6, 1));
    EXPECT_EQ(clock.now(), DateTime(2030, 6, 1));
}

TEST(SystemLocalClock, AgreesWithTheSystemsLocalDate) {
    const SystemLocalClock clock;
    const std::time_t t = std::time(nullptr);
    // Years here count from 1900 and months from 0, hence the additions below. A leap second may
    // give second 60, which DateTime refuses, so it is cut to 59.
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    const DateTime now = clock.now();
    // Both reads fall within the same few seconds; only a midnight between them could differ.
    const DateTime expected(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    // The difference is signed, so both directions need a bound.
    EXPECT_LE(now - expected, seconds(5));
    EXPECT_GE(now - expected, seconds(-5));
    EXPECT_LE(clock.now() - now, seconds(5));
    EXPECT_GE(clock.now(), now);
}

}  // namespace
}  // namespace engine
