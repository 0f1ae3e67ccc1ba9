/*
 * Checks tryParseExact, which reads text by a pattern and gives either a full date and time or an
 * empty result. The tables use the invariant culture and a fixed base date, so their outcome does
 * not depend on the day they run. A match must use up the whole text, and the values must form a
 * real date. The last test goes the other way round: it formats a value in several cultures and
 * parses the text back with the same pattern and culture.
 */
#include "engine/culture/DateTimeParse.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/culture/DateTimeFormat.h"

namespace engine {
namespace {

struct ParseCase {
    const char* text;
    const char* pattern;
    std::optional<DateTime> expected;  ///< empty: must be rejected
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" as \"" << c.pattern << '"';
}

class InvariantParseTable : public testing::TestWithParam<ParseCase> {};

// Time-only patterns land on this date.
const DateTime Today(2026, 7, 22);

TEST_P(InvariantParseTable, ParsesExactly) {
    const ParseCase& c = GetParam();
    // The base date is passed in explicitly; it supplies the day when the pattern holds only a
    // time.
    const auto parsed = tryParseExact(c.text, c.pattern, Culture::invariant(), Today);
    EXPECT_EQ(parsed, c.expected) << "\"" << c.text << "\" as \"" << c.pattern << "\"";
}

// H takes one or two digits, while HH, mm and ss need exactly two, so "9:7:03" fails. "109:07:03"
// fails because H stops after "10" and a colon has to follow. "9:07:033" leaves a digit over, and
// spaces at either end are not skipped. Hour 24 and minute 60 have the right shape but are out of
// range.
INSTANTIATE_TEST_SUITE_P(
    TimeOfDayStamps, InvariantParseTable,
    testing::Values(
        ParseCase{"9:07:03", "H:mm:ss", DateTime(2026, 7, 22, 9, 7, 3)},
        ParseCase{"09:07:03", "H:mm:ss", DateTime(2026, 7, 22, 9, 7, 3)},
        ParseCase{"23:59:59", "H:mm:ss", DateTime(2026, 7, 22, 23, 59, 59)},
        ParseCase{"0:00:00", "H:mm:ss", DateTime(2026, 7, 22)},
        ParseCase{"09:07:03", "HH:mm:ss", DateTime(2026, 7, 22, 9, 7, 3)},
        ParseCase{"9:7:03", "H:mm:ss", std::nullopt}, ParseCase{"9:07:3", "H:mm:ss", std::nullopt},
        ParseCase{"24:00:00", "H:mm:ss", std::nullopt},
        ParseCase{"9:60:00", "H:mm:ss", std::nullopt}, ParseCase{"", "H:mm:ss", std::nullopt},
        ParseCase{"9:07", "H:mm:ss", std::nullopt}, ParseCase{"9:07:03 ", "H:mm:ss", std::nullopt},
        ParseCase{" 9:07:03", "H:mm:ss", std::nullopt},
        ParseCase{"9:07:033", "H:mm:ss", std::nullopt},
        ParseCase{"9.07.03", "H:mm:ss", std::nullopt},
        ParseCase{"9:07:03", "HH:mm:ss", std::nullopt},
        ParseCase{"109:07:03", "H:mm:ss", std::nullopt}));

// Two-digit years from 00 to 29 fall in the 2000s and those from 30 to 99 in the 1900s, with 29
// and 30 as the rows on either side of the change. The day is checked against its month and year:
// 29 February passes for 2024 but not for 2026. A four-digit year fails because yy takes "20" and
// then expects a hyphen.
INSTANTIATE_TEST_SUITE_P(FeedDates, InvariantParseTable,
                         testing::Values(ParseCase{"26-07-22", "yy-MM-dd", DateTime(2026, 7, 22)},
                                         ParseCase{"29-12-31", "yy-MM-dd", DateTime(2029, 12, 31)},
                                         ParseCase{"30-01-01", "yy-MM-dd", DateTime(1930, 1, 1)},
                                         ParseCase{"99-12-31", "yy-MM-dd", DateTime(1999, 12, 31)},
                                         ParseCase{"00-01-01", "yy-MM-dd", DateTime(2000, 1, 1)},
                                         ParseCase{"24-02-29", "yy-MM-dd", DateTime(2024, 2, 29)},
                                         ParseCase{"26-13-01", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-02-30", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-02-29", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-00-10", "yy-MM-dd", std::nullopt},
                                         ParseCase{" 26-07-22", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-07-22 ", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-7-22", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-07-2", "yy-MM-dd", std::nullopt},
                                         ParseCase{"2026-07-22", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26/07/22", "yy-MM-dd", std::nullopt},
                                         ParseCase{"26-07-22 Post01", "yy-MM-dd", std::nullopt},
                                         ParseCase{"", "yy-MM-dd", std::nullopt}));

// With h the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13, in either
// letter case. A weekday is not skipped but compared with the date, so Monday is refused for 7
// March 2025. A field given twice must agree with itself. A day without a month falls in January
// of the base year, and 7 January 2026 is no Friday. An unknown pattern gives an empty result
// here, where formatting throws.
INSTANTIATE_TEST_SUITE_P(
    OtherFields, InvariantParseTable,
    testing::Values(ParseCase{"20250307", "yyyyMMdd", DateTime(2025, 3, 7)},
                    ParseCase{"3/7/2025", "M/d/yyyy", DateTime(2025, 3, 7)},
                    ParseCase{"12:05 AM", "h:mm tt", DateTime(2026, 7, 22, 0, 5)},
                    ParseCase{"12:05 pm", "h:mm tt", DateTime(2026, 7, 22, 12, 5)},
                    ParseCase{"1:05 PM", "h:mm tt", DateTime(2026, 7, 22, 13, 5)},
                    ParseCase{"0:05 AM", "h:mm tt", std::nullopt},
                    ParseCase{"13:05 PM", "h:mm tt", std::nullopt},
                    ParseCase{"Friday 07", "dddd dd", std::nullopt},  // no month: 1 January
                    ParseCase{"Friday 2025-03-07", "dddd yyyy-MM-dd", DateTime(2025, 3, 7)},
                    ParseCase{"Monday 2025-03-07", "dddd yyyy-MM-dd", std::nullopt},
                    ParseCase{"7 March 2025", "d MMMM yyyy", DateTime(2025, 3, 7)},
                    ParseCase{"07 07", "dd dd", DateTime(2026, 1, 7)},
                    ParseCase{"07 08", "dd dd", std::nullopt},
                    ParseCase{"07", "dd", DateTime(2026, 1, 7)},
                    ParseCase{"03/07/2025 14:05:09", "G", DateTime(2025, 3, 7, 14, 5, 9)},
                    ParseCase{"anything", "q", std::nullopt},
                    ParseCase{"anything", "", std::nullopt}));

TEST(ParseExact, DefaultBaseDateIsMinValue) {
    // With no base date given, a time lands on 1 January of year 1.
    EXPECT_EQ(tryParseExact("09:07:03", "HH:mm:ss", Culture::invariant()),
              DateTime(1, 1, 1, 9, 7, 3));
}

TEST(ParseExact, ReadsBackWhatACultureWrote) {
    const DateTime value(2025, 3, 7, 14, 5, 9);
    for (const char* name : {"en-US", "de-DE", "sr-Latn-RS", "fi-FI", "en-GB"}) {
        SCOPED_TRACE(name);
        const Culture culture(name);
        for (const char* pattern : {"G", "d", "T", "dddd d MMMM yyyy", "h:mm tt"}) {
            // In "h:mm tt" hour 14 is written as 2, so the afternoon mark has to be written and
            // read back even in cultures that normally use a 24-hour clock.
            const std::string text = formatDateTime(value, pattern, culture);
            // The value's own date is the base, so a pattern without a date can still return the
            // right day.
            const auto parsed = tryParseExact(text, pattern, culture, value.date());
            // This must stop the test on failure, since the result is dereferenced below.
            ASSERT_TRUE(parsed) << pattern << " \"" << text << "\"";
            // Each pattern loses what it does not write: the two date patterns come back as
            // midnight, and "h:mm tt" comes back without the 9 seconds. Only "G" and "T" restore
            // the full value. Wrapping the pointer in a string_view compares characters, not
            // addresses.
            if (std::string_view(pattern) == "d") {
                EXPECT_EQ(*parsed, value.date());
            } else if (std::string_view(pattern) == "h:mm tt") {
                EXPECT_EQ(*parsed, DateTime(2025, 3, 7, 14, 5));
            } else if (std::string_view(pattern) == "dddd d MMMM yyyy") {
                EXPECT_EQ(*parsed, value.date());
            } else {
                EXPECT_EQ(*parsed, value);
            }
        }
    }
}

}  // namespace
}  // namespace engine
