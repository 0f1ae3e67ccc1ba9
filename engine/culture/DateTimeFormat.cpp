/*
 * Writes a date and time as text by compiling the pattern and appending one piece of output for
 * each token. Names and designators come from the culture's data, while numbers are written in
 * ASCII digits with zero padding set by the token's count. The tokens are scanned once beforehand,
 * because the form of a month name depends on whether a day number stands anywhere in the pattern,
 * even after the month.
 */
#include "engine/culture/DateTimeFormat.h"

#include <stdexcept>

#include "engine/culture/DatePattern.h"

namespace engine {

namespace {

using date_pattern::Field;
using date_pattern::Token;

// Pads but never shortens: 7 with two digits gives "07", and 12 with one digit stays "12". The
// width counts a minus sign as a digit, so values are expected to be non-negative.
void appendNumber(std::string& out, int value, int minDigits) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// Weekday names share Field::Day with counts 3 and 4 and must not count here: "dddd, MMMM" keeps
// the stand-alone month name, "d MMMM" takes the in-date one.
bool hasDayNumber(const std::vector<Token>& tokens) {
    for (const auto& token : tokens) {
        if (token.field == Field::Day && token.count <= 2) {
            return true;
        }
    }
    return false;
}

// The first character (UTF-8 sequence) of a text.
std::string_view firstCharacter(std::string_view text) {
    if (text.empty()) {
        return text;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along and the
    // result is not cut in the middle of one.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        ++n;
    }
    return text.substr(0, n);
}

}  // namespace

std::string formatDateTime(const DateTime& value, std::string_view pattern,
                           const Culture& culture) {
    const CultureData& names = culture.data();
    const auto tokens = date_pattern::compile(pattern, names);
    if (!tokens) {
        throw std::invalid_argument("formatDateTime: bad date and time pattern \"" +
                                    std::string(pattern) + "\"");
    }
    const bool monthInDate = hasDayNumber(*tokens);
    // Zero-based, for indexing the name arrays only; the numeric month below reads value.month()
    // again.
    const int month = value.month() - 1;
    std::string out;
    for (const auto& token : *tokens) {
        switch (token.field) {
            case Field::Year:
                // For 2005 the remainder is 5, written "05" for "yy" and "5" for "y".
                if (token.count <= 2) {
                    appendNumber(out, value.year() % 100, token.count);
                } else {
                    // Year 33 is written "0033", which is the four-digit form that tryParseExact
                    // requires when reading it back.
                    appendNumber(out, value.year(), 4);
                }
                break;
            case Field::Month:
                if (token.count <= 2) {
                    appendNumber(out, value.month(), token.count);
                } else if (token.count == 3) {
                    out += monthInDate ? names.abbreviatedMonthNamesInDate[month]
                                       : names.abbreviatedMonthNames[month];
                } else {
                    out += monthInDate ? names.monthNamesInDate[month] : names.monthNames[month];
                }
                break;
            case Field::Day:
                if (token.count <= 2) {
                    appendNumber(out, value.day(), token.count);
                } else if (token.count == 3) {
                    out += names.abbreviatedDayNames[value.dayOfWeek()];
                } else {
                    out += names.dayNames[value.dayOfWeek()];
                }
                break;
            case Field::Hour24:
                appendNumber(out, value.hour(), token.count);
                break;
            case Field::Hour12: {
                // Hours 0 and 12 both leave remainder 0 and are shown as 12; 13 becomes 1.
                const int hour = value.hour() % 12;
                appendNumber(out, hour == 0 ? 12 : hour, token.count);
                break;
            }
            case Field::Minute:
                appendNumber(out, value.minute(), token.count);
                break;
            case Field::Second:
                appendNumber(out, value.second(), token.count);
                break;
            case Field::Designator: {
                // Midnight belongs to AM and noon to PM.
                const std::string& designator =
                    value.hour() < 12 ? names.amDesignator : names.pmDesignator;
                out += token.count == 1 ? firstCharacter(designator) : designator;
                break;
            }
            case Field::Literal:
                out += token.text;
                break;
        }
    }
    return out;
}

std::string generalDateTime(const DateTime& value, const Culture& culture) {
    return formatDateTime(value, "G", culture);
}

}  // namespace engine
