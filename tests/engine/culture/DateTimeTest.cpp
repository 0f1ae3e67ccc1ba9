/*
 * Checks DateTime as a plain value counted in milliseconds: taking it apart, refusing parts that
 * form no real date, and adding or subtracting durations. The valid range runs from the start of
 * year 1 to the last millisecond of year 9999, and arithmetic stops at those ends.
 */
#include "engine/culture/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;

TEST(DateTime, PartsRoundTrip) {
    const DateTime t(2025, 3, 7, 14, 5, 9, 250);
    EXPECT_EQ(t.year(), 2025);
    EXPECT_EQ(t.month(), 3);
    EXPECT_EQ(t.day(), 7);
    EXPECT_EQ(t.hour(), 14);
    EXPECT_EQ(t.minute(), 5);
    EXPECT_EQ(t.second(), 9);
    EXPECT_EQ(t.millisecond(), 250);
    EXPECT_EQ(t.dayOfWeek(), 5);  // Friday
    EXPECT_EQ(t.date(), DateTime(2025, 3, 7));
    // The 9250 milliseconds are the 9 seconds and the 250 milliseconds together.
    EXPECT_EQ(t.timeOfDay(), hours(14) + minutes(5) + milliseconds(9250));
}

TEST(DateTime, MinValueIsFirstDayOfYearOne) {
    const DateTime min = DateTime::minValue();
    EXPECT_EQ(min, DateTime(1, 1, 1));
    // A default-constructed value is the minimum, so it cannot be told apart from a real 1 January
    // of year 1.
    EXPECT_EQ(min, DateTime());
    EXPECT_EQ(min.dayOfWeek(), 1);  // a Monday in the proleptic Gregorian calendar
    EXPECT_LT(min, DateTime(1, 1, 1, 0, 0, 0, 1));
    EXPECT_EQ(DateTime::maxValue(), DateTime(9999, 12, 31, 23, 59, 59, 999));
}

TEST(DateTime, RejectsImpossibleParts) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row breaks a single part and keeps the others valid. Hour 24 and second 60 are refused,
    // so neither an end-of-day 24:00 nor a leap second can be stored.
    for (const Case& c : {Case{2026, 2, 29, 0, 0, 0, 0}, Case{2026, 13, 1, 0, 0, 0, 0},
                          Case{2026, 4, 31, 0, 0, 0, 0}, Case{2026, 1, 0, 0, 0, 0, 0},
                          Case{2026, 1, 1, 24, 0, 0, 0}, Case{2026, 1, 1, 0, 60, 0, 0},
                          Case{2026, 1, 1, 0, 0, 60, 0}, Case{2026, 1, 1, 0, 0, 0, 1000},
                          Case{0, 1, 1, 0, 0, 0, 0}, Case{10000, 1, 1, 0, 0, 0, 0}}) {
        EXPECT_FALSE(DateTime::tryCreate(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms))
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
    EXPECT_TRUE(DateTime::tryCreate(2024, 2, 29));
    // The constructor throws where tryCreate would return an empty result.
    EXPECT_THROW(DateTime(2026, 2, 30), std::out_of_range);
}

TEST(DateTime, ArithmeticCrossesDaysAndClampsAtTheEnds) {
    const DateTime lateEvening(2025, 12, 31, 23, 59, 30);
    EXPECT_EQ(lateEvening + minutes(1), DateTime(2026, 1, 1, 0, 0, 30));
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 30) - lateEvening, minutes(1));
    // Going past an end gives the end itself, without wrapping or throwing, so adding and then
    // subtracting an hour there does not restore the start value.
    EXPECT_EQ(DateTime::minValue() - hours(1), DateTime::minValue());
    EXPECT_EQ(DateTime::maxValue() + hours(1), DateTime::maxValue());
    // Replaces the time and keeps the date; the 3000 milliseconds become the 3 seconds.
    EXPECT_EQ(lateEvening.withTimeOfDay(hours(9) + minutes(7) + milliseconds(3000)),
              DateTime(2025, 12, 31, 9, 7, 3));
}

}  // namespace
}  // namespace engine
