#pragma once

#include <string>
#include <string_view>

#include "engine/culture/Culture.h"
#include "engine/culture/DateTime.h"

// Culture-aware formatting of dates and times.
//
// The pattern language:
//   yyyy  four-digit year            yy  last two digits of the year   y  the same, no zero
//   MMMM  full month name            MMM abbreviated month name
//   MM    month, two digits          M   month, no leading zero
//   dddd  full weekday name          ddd abbreviated weekday name
//   dd    day of month, two digits   d   day of month, no leading zero
//   HH    hour 00-23                 H   hour 0-23
//   hh    hour 01-12                 h   hour 1-12
//   mm    minutes, two digits        m   minutes, no leading zero
//   ss    seconds, two digits        s   seconds, no leading zero
//   tt    the culture's AM or PM designator    t  its first character
//   :     the culture's time separator         /  the culture's date separator
//   'text' or "text"  literal text      \c  the character c literally
// Every other character stands for itself. Longer runs of a letter count as the longest
// form above ("HHH" is "HH"). Month names inside a pattern with a day number use the
// culture's in-date form (genitive in some languages).
//
// A pattern of one letter names a standard format of the culture instead:
//   d  the short date ("M/d/yyyy" in en-US)
//   T  the long time ("h:mm:ss tt" in en-US)
//   G  the general date and time: short date, a space, long time
// Any other one-letter pattern is an error.

namespace engine {

/// `value` written with `pattern` in `culture`. Throws std::invalid_argument for an empty
/// pattern, an unknown one-letter standard format, an unterminated quote or a trailing
/// backslash: patterns are part of the program, so a bad one is a programming error.
std::string formatDateTime(const DateTime& value, std::string_view pattern, const Culture& culture);

/// The general date and time of `culture`: its short date, a space, its long time
/// ("3/7/2025 2:05:09 PM" in en-US). The same as the pattern "G".
std::string generalDateTime(const DateTime& value, const Culture& culture);

}  // namespace engine
