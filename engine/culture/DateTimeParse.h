#pragma once

#include <optional>
#include <string_view>

#include "engine/culture/Culture.h"
#include "engine/culture/DateTime.h"

namespace engine {

/// Reads `text` written exactly in `pattern` (the language of DateTimeFormat.h, one-letter
/// standard formats included) in `culture`; empty when it does not match or names an
/// impossible date or time. Never throws.
///
/// Exact means:
/// - the whole text must match, with no white space before, after or inside it other than
///   what the pattern itself has; literals and separators match character for character;
/// - a one-letter number field (d, M, H, h, m, s, y) takes one or two digits, a two-letter
///   one exactly two, "yyyy" exactly four;
/// - a two-digit year 00-29 means 2000-2029, 30-99 means 1930-1999;
/// - names, weekday names and AM/PM designators match ignoring case; a weekday must agree
///   with the date; "h" takes 1-12 and a designator makes it a 24-hour value;
/// - a field that appears twice must have the same value both times.
///
/// Fields the pattern lacks: a pattern without any date field ("HH:mm:ss") gives that time
/// on the date of `baseDate`. Pass the local clock's now to get "that time today". A pattern
/// with some date fields takes a missing year from `baseDate` and a missing month or day as
/// 1. Missing time fields are 0: a date-only pattern gives midnight.
std::optional<DateTime> tryParseExact(std::string_view text, std::string_view pattern,
                                      const Culture& culture,
                                      const DateTime& baseDate = DateTime::minValue());

}  // namespace engine
