/*
 * Stores a date and time as one count of milliseconds from the first day of year 1 and converts
 * between that count and calendar parts with the chrono calendar. Parts come in through tryCreate,
 * whose checks the public constructor shares, and are worked out again from the count on each
 * read. The operations here keep the count between 0 and maxTicks, and the division and remainder
 * by day length rely on it not being negative.
 */
#include "engine/culture/DateTime.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

namespace chr = std::chrono;
using chr::days;
using chr::sys_days;
using chr::year_month_day;

// Day 0 of DateTime's count, in the standard library's day count.
const sys_days FirstDay = sys_days(chr::year(1) / 1 / 1);

// The last day has index 3652058, so there are 3652059 whole days; one millisecond less than their
// total is the last valid count.
std::int64_t maxTicks() {
    const auto lastDay = sys_days(chr::year(9999) / 12 / 31) - FirstDay;
    return (lastDay.count() + 1) * std::int64_t{86'400'000} - 1;
}

}  // namespace

std::optional<DateTime> DateTime::tryCreate(int y, int m, int d, int hour, int minute, int second,
                                            int millisecond) {
    // Checked before the chrono types are built, as a negative month or day would turn into a
    // large unsigned number. The later ok() call catches what depends on the month, such as 30
    // February.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) {
        return std::nullopt;
    }
    const year_month_day date{chr::year(y), chr::month(static_cast<unsigned>(m)),
                              chr::day(static_cast<unsigned>(d))};
    if (!date.ok()) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    // 0001-01-02 01:00 has day index 1 and 3,600,000 ms of time, which makes 90,000,000 in all.
    const std::int64_t dayIndex = (sys_days(date) - FirstDay).count();
    const std::int64_t time =
        ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + millisecond;
    return DateTime(dayIndex * MillisecondsPerDay + time);
}

DateTime::DateTime(int y, int m, int d, int hour, int minute, int second, int millisecond) {
    const auto value = tryCreate(y, m, d, hour, minute, second, millisecond);
    if (!value) {
        throw std::out_of_range("DateTime: a part of the date or time is out of range");
    }
    *this = *value;
}

DateTime DateTime::maxValue() {
    return DateTime(maxTicks());
}

year_month_day DateTime::calendarDate() const {
    return year_month_day(FirstDay + days(ticks_ / MillisecondsPerDay));
}

int DateTime::year() const {
    return static_cast<int>(calendarDate().year());
}

int DateTime::month() const {
    return static_cast<int>(unsigned(calendarDate().month()));
}

int DateTime::day() const {
    return static_cast<int>(unsigned(calendarDate().day()));
}

// chrono's C encoding counts from Sunday as 0, the same order as the day names in CultureData, so
// the result can index them directly.
int DateTime::dayOfWeek() const {
    return static_cast<int>(
        std::chrono::weekday(FirstDay + days(ticks_ / MillisecondsPerDay)).c_encoding());
}

DateTime DateTime::date() const {
    return DateTime(ticks_ - ticks_ % MillisecondsPerDay);
}

DateTime DateTime::withTimeOfDay(Milliseconds timeOfDay) const {
    // 25 hours becomes 23:59:59.999 and a negative duration becomes midnight; the date never
    // changes.
    const std::int64_t t = std::clamp<std::int64_t>(timeOfDay.count(), 0, MillisecondsPerDay - 1);
    return DateTime(date().ticks_ + t);
}

DateTime DateTime::operator+(Milliseconds d) const {
    const std::int64_t limit = maxTicks();
    // Both operands are far below the int64 limits (max ~3.2e14 ms), except a huge d.
    if (d.count() > limit) {
        return DateTime(limit);
    }
    if (d.count() < -limit) {
        return DateTime(0);
    }
    return DateTime(std::clamp<std::int64_t>(ticks_ + d.count(), 0, limit));
}

}  // namespace engine
