/*
 * Checks the text that formatDateTime writes for a date, a pattern and a culture. Most cases are
 * table rows that one parameterized test body runs, grouped by kind of pattern. A pattern of a
 * single letter can name a whole format of the culture, while a longer one is read field by field,
 * so the same letter may mean different things in the two. Separate tests cover the combined date
 * and time, month names that change with grammar, and patterns that must throw.
 */
#include "engine/culture/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

struct FormatCase {
    const char* culture;
    DateTime value;
    const char* pattern;
    const char* expected;
};

// GoogleTest finds this function by its argument's type and uses it to name a row in its output;
// without it a row would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.culture << "\" \"" << c.pattern << '"';
}

// Adds nothing of its own; it ties the row type to the test body and to the tables below.
class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, Formats) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatDateTime(c.value, c.pattern, Culture(c.culture)), c.expected)
        << c.culture << " \"" << c.pattern << "\"";
}

// The month, day, minute and second have one digit, so missing padding shows, and the hour is past
// noon, so 12-hour and 24-hour output differ.
const DateTime Friday(2025, 3, 7, 14, 5, 9);

// Alone, "d" is the culture's short date, whereas four of them spell out the weekday.
INSTANTIATE_TEST_SUITE_P(WeekdaysAndShortDates, FormatTable,
                         testing::Values(FormatCase{"en-US", Friday, "dddd", "Friday"},
                                         FormatCase{"de-DE", Friday, "dddd", "Freitag"},
                                         FormatCase{"sr-Latn-RS", Friday, "dddd", "petak"},
                                         FormatCase{"", Friday, "dddd", "Friday"},
                                         FormatCase{"en-US", Friday, "d", "3/7/2025"},
                                         FormatCase{"de-DE", Friday, "d", "07.03.2025"},
                                         FormatCase{"sr-Latn-RS", Friday, "d", "7.3.2025."},
                                         FormatCase{"en-GB", Friday, "d", "07/03/2025"},
                                         FormatCase{"", Friday, "d", "03/07/2025"}));

// A colon in a pattern stands for the culture's time separator, so "HH:mm" gives "09.07" in
// Finnish. On the 12-hour clock hour 0 and hour 12 are both written 12, told apart by AM and PM. A
// backslash or quotes make letters literal: "\\d\\d d" gives "dd 7". Year 7 shows the padding of
// each year width: 0007, 7 and 07.
INSTANTIATE_TEST_SUITE_P(
    CustomPatterns, FormatTable,
    testing::Values(FormatCase{"en-US", Friday, "yyyyMMdd", "20250307"},
                    FormatCase{"de-DE", DateTime(2009, 11, 30), "yyyyMMdd", "20091130"},
                    FormatCase{"", DateTime(2026, 7, 22), "yy-MM-dd", "26-07-22"},
                    FormatCase{"", DateTime(1930, 1, 1), "yy-MM-dd", "30-01-01"},
                    FormatCase{"en-US", DateTime(2025, 3, 7, 9, 7, 3), "HH:mm", "09:07"},
                    FormatCase{"en-US", DateTime(2025, 3, 7, 0, 5), "h:mm tt", "12:05 AM"},
                    FormatCase{"en-US", DateTime(2025, 3, 7, 12, 5), "h:mm tt", "12:05 PM"},
                    FormatCase{"en-US", DateTime(2025, 3, 7, 23, 59), "h:mm tt", "11:59 PM"},
                    FormatCase{"en-US", DateTime(2025, 3, 7, 9, 7, 3), "h:mm t", "9:07 A"},
                    FormatCase{"", DateTime(2025, 3, 7, 9, 7, 3), "HH:mm:ss", "09:07:03"},
                    FormatCase{"", DateTime(2025, 3, 7, 9, 7, 3), "H:mm:ss", "9:07:03"},
                    FormatCase{"fi-FI", DateTime(2025, 3, 7, 9, 7, 3), "HH:mm", "09.07"},
                    FormatCase{"en-US", Friday, "ddd d MMM yyyy", "Fri 7 Mar 2025"},
                    FormatCase{"en-US", Friday, "MMMM", "March"},
                    FormatCase{"", Friday, "'Today is' dddd", "Today is Friday"},
                    FormatCase{"", Friday, "\\d\\d d", "dd 7"},
                    FormatCase{"", Friday, "yyyy-MM-ddTHH:mm:ss", "2025-03-07T14:05:09"},
                    FormatCase{"", DateTime(7, 1, 2), "yyyy y yy", "0007 7 07"}));

// As the whole pattern, T is the culture's long time; inside "yyyy-MM-ddTHH:mm:ss" above it is
// just a letter to copy.
INSTANTIATE_TEST_SUITE_P(StandardFormats, FormatTable,
                         testing::Values(FormatCase{"en-US", Friday, "T", "2:05:09 PM"},
                                         FormatCase{"de-DE", Friday, "T", "14:05:09"},
                                         FormatCase{"en-US", Friday, "G", "3/7/2025 2:05:09 PM"},
                                         FormatCase{"de-DE", Friday, "G", "07.03.2025 14:05:09"},
                                         FormatCase{"", Friday, "G", "03/07/2025 14:05:09"}));

TEST(FormatDateTime, GeneralDateTimeIsShortDateSpaceLongTime) {
    EXPECT_EQ(generalDateTime(Friday, Culture("en-US")), "3/7/2025 2:05:09 PM");
    // The Serbian short date ends in a dot of its own, which stays in front of the joining space.
    EXPECT_EQ(generalDateTime(Friday, Culture("sr-Latn-RS")), "7.3.2025. 14:05:09");
}

TEST(FormatDateTime, MonthNamesTakeTheInDateFormNextToADayNumber) {
    const Culture russian("ru-RU");
    const DateTime march(2025, 3, 7);
    // Russian uses the nominative for a month standing alone and the genitive after a day number,
    // so the formatter must look at the whole pattern before it picks the name.
    EXPECT_EQ(formatDateTime(march, "MMMM", russian), "март");
    EXPECT_EQ(formatDateTime(march, "d MMMM", russian), "7 марта");
}

TEST(FormatDateTime, BadPatternsThrow) {
    const Culture inv = Culture::invariant();
    // Among these are a lone letter that names no format, a quote that is never closed and a
    // backslash with nothing after it. They throw instead of producing partial text.
    for (const char* pattern : {"", "q", "x", "'unterminated", "HH\\"}) {
        EXPECT_THROW(formatDateTime(Friday, pattern, inv), std::invalid_argument) << pattern;
    }
}

}  // namespace
}  // namespace engine
