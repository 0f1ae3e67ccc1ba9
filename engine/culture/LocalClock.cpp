/*
 * Reads the system clock once and splits that instant into local calendar fields and milliseconds,
 * giving DateTime::minValue() when either the conversion or the resulting date fails.
 */
#include "engine/culture/LocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemLocalClock::now() const {
    using namespace std::chrono;
    const auto instant = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(instant);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return DateTime::minValue();
    }
    const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count() % 1000;
    // A leap second (tm_sec 60) is shown as the last second of its minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm counts years from 1900 and months from 0: January 2025 arrives as 125 and 0.
    return DateTime::tryCreate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, second, static_cast<int>(millis < 0 ? 0 : millis))
        .value_or(DateTime::minValue());
}

}  // namespace engine
