#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::android {

/// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// The locale that governs time formats on the desktop, by POSIX precedence: LC_ALL, else
/// LC_TIME, else LANG, the first that is set and not empty; "C" when none is.
std::string timeLocaleFromEnvironment(const EnvironmentLookup& lookup);

/// Whether a POSIX locale name ("de_DE.UTF-8", "en_US", "sr_RS@latin") writes the time of
/// day with a 24-hour clock, by ICU's locale data (the locale's preferred hour cycle). "C"
/// and "POSIX" answer true, as their time format is "%H:%M:%S"; names that ICU does not know
/// fall back to its root locale, which is 24-hour as well.
bool uses24HourClock(std::string_view posixLocale);

}  // namespace engine::android
