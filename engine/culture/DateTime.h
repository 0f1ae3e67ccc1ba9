#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

/// A local calendar date and time of day with milliseconds, in the proleptic Gregorian
/// calendar, years 1 to 9999. It carries no time zone: it is whatever the local clock said.
///
/// A plain value: cheap to copy, totally ordered by the instant it names.
class DateTime {
public:
    using Milliseconds = std::chrono::milliseconds;

    /// 0001-01-01 00:00:00.000, the earliest value; also what a default-constructed DateTime is.
    DateTime() = default;

    /// Throws std::out_of_range when a part is outside its range (month 1..12, day
    /// 1..days of that month, hour 0..23, minute and second 0..59, millisecond 0..999,
    /// year 1..9999). Use tryCreate for values that come from outside the program.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0);

    /// The same checks as the constructor, with an empty result instead of a throw.
    static std::optional<DateTime> tryCreate(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0, int millisecond = 0);

    static DateTime minValue() { return DateTime(); }
    /// 9999-12-31 23:59:59.999.
    static DateTime maxValue();

    int year() const;
    int month() const;  ///< 1..12
    int day() const;    ///< 1..31
    int hour() const { return static_cast<int>(timeOfDay().count() / 3'600'000); }
    int minute() const { return static_cast<int>(timeOfDay().count() / 60'000 % 60); }
    int second() const { return static_cast<int>(timeOfDay().count() / 1000 % 60); }
    int millisecond() const { return static_cast<int>(timeOfDay().count() % 1000); }
    /// 0 = Sunday .. 6 = Saturday.
    int dayOfWeek() const;

    /// Midnight of the same date.
    DateTime date() const;
    /// Time since midnight, 0 to 24 h minus 1 ms.
    Milliseconds timeOfDay() const { return Milliseconds(ticks_ % MillisecondsPerDay); }
    /// The same date at `timeOfDay` after midnight; out-of-range durations are clamped to
    /// the day.
    DateTime withTimeOfDay(Milliseconds timeOfDay) const;

    /// Moves by a duration, clamped to [minValue, maxValue].
    DateTime operator+(Milliseconds d) const;
    DateTime operator-(Milliseconds d) const { return *this + (-d); }
    Milliseconds operator-(const DateTime& other) const {
        return Milliseconds(ticks_ - other.ticks_);
    }

    auto operator<=>(const DateTime&) const = default;

private:
    static constexpr std::int64_t MillisecondsPerDay = 86'400'000;
    explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::chrono::year_month_day calendarDate() const;

    std::int64_t ticks_ = 0;  ///< milliseconds since 0001-01-01 00:00:00.000
};

}  // namespace engine
