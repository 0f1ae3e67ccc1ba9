#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/culture/Culture.h"

// The compiled form of a date and time pattern, shared by formatting and exact parsing.
// Private to the culture module; the language itself is described in DateTimeFormat.h.

namespace engine::date_pattern {

enum class Field {
    Year,        ///< count 1: 1-2 digits of the year in its century; 2: two; 3+: four
    Month,       ///< count 1-2: number; 3: abbreviated name; 4: full name
    Day,         ///< count 1-2: day of the month; 3: abbreviated weekday; 4: full weekday
    Hour24,      ///< count 1-2
    Hour12,      ///< count 1-2
    Minute,      ///< count 1-2
    Second,      ///< count 1-2
    Designator,  ///< count 1: first character of AM/PM; 2: whole designator
    Literal,     ///< `text` stands for itself (separators are resolved into literals)
};

struct Token {
    Field field;
    int count = 0;
    std::string text;  ///< Literal only
};

/// The tokens of `pattern` for `culture`: a one-letter pattern is the culture's standard
/// format ("d" short date, "T" long time, "G" short date, a space, long time); ':' and '/'
/// become the culture's separators. Empty when the pattern is empty, names an unknown
/// standard format or has an unterminated quote or a trailing backslash.
std::optional<std::vector<Token>> compile(std::string_view pattern, const CultureData& culture);

}  // namespace engine::date_pattern
