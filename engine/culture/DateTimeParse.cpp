/*
 * Reads a text strictly against a compiled pattern and builds a DateTime from what it finds.
 * readToken consumes the text token by token through a Reader and records values in Fields,
 * without going back to try another split. After the last token the text must be used up; then
 * hourOf combines the hour fields, missing date parts are filled in and DateTime::tryCreate checks
 * the ranges. A failure at any step gives an empty result.
 */
#include "engine/culture/DateTimeParse.h"

#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include <array>
#include <span>

#include "engine/culture/DatePattern.h"

namespace engine {

namespace {

using date_pattern::Field;
using date_pattern::Token;

// Values read so far; a field read twice must agree with itself.
struct Fields {
    // An empty slot means that no token supplied the part, which keeps a missing value apart from
    // a zero. The two hour forms are stored separately because the designator may come before or
    // after the hour; hourOf joins them.
    std::optional<int> year, month, day, hour24, hour12, minute, second, weekday;
    std::optional<bool> pm;
};

// Lets a pattern repeat a field as long as the values match: "d d" accepts "7 7" and rejects "7
// 8".
template <typename T>
bool assign(std::optional<T>& slot, T value) {
    if (slot && *slot != value) {
        return false;
    }
    slot = value;
    return true;
}

// A forward-only cursor over text it does not own, so the text must outlive it. A failed literal
// or name leaves the position alone, but failed digits may already have moved it; the caller has
// to stop at the first failure.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }

    /// Between minDigits and maxDigits ASCII digits, as many as there are.
    std::optional<int> digits(int minDigits, int maxDigits) {
        int value = 0;
        int n = 0;
        // Takes digits greedily, without regard to the next token. With "Hmm", the text "905"
        // gives 90 to the hour and leaves one digit for the minutes, so the parse fails; "0905"
        // works.
        while (n < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        if (n < minDigits) {
            return std::nullopt;
        }
        return value;
    }

    bool literal(std::string_view expected) {
        // Compares exact bytes, case included. Near the end substr returns a shorter piece, which
        // then simply differs from the expected text.
        if (text_.substr(pos_, expected.size()) != expected) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

    /// The index of the longest of `names` that the text continues with, ignoring case.
    std::optional<int> name(std::span<const std::string> names) {
        std::optional<int> best;
        std::size_t bestLength = 0;
        const std::string_view rest = text_.substr(pos_);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& candidate = names[i];
            // Only a strictly longer name can replace the best so far, so among equally long
            // matches the first index wins. Preferring length keeps a name that begins another one
            // from matching too early and leaving the rest unread. An empty name would match
            // anywhere and is skipped.
            if (candidate.empty() || candidate.size() > rest.size() ||
                candidate.size() <= bestLength) {
                continue;
            }
            const auto head = icu::UnicodeString::fromUTF8(
                icu::StringPiece(rest.data(), static_cast<int32_t>(candidate.size())));
            const auto wanted = icu::UnicodeString::fromUTF8(
                icu::StringPiece(candidate.data(), static_cast<int32_t>(candidate.size())));
            if (head.caseCompare(wanted, U_FOLD_CASE_DEFAULT) == 0) {
                best = static_cast<int>(i);
                bestLength = candidate.size();
            }
        }
        if (best) {
            pos_ += bestLength;
        }
        return best;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A number field of `count` letters: one letter takes 1-2 digits, two letters exactly two.
std::optional<int> numberField(Reader& in, int count) {
    return count == 1 ? in.digits(1, 2) : in.digits(2, 2);
}

// The two-digit window runs from 1930 to 2029: 29 gives 2029 and 30 gives 1930.
int fullYear(int twoDigits) {
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

bool readToken(Reader& in, const Token& token, const CultureData& names, Fields& f) {
    switch (token.field) {
        case Field::Year: {
            if (token.count >= 3) {
                const auto year = in.digits(4, 4);
                return year && assign(f.year, *year);
            }
            const auto year = numberField(in, token.count);
            return year && assign(f.year, fullYear(*year));
        }
        case Field::Month: {
            // A numeric month or day is not checked for range here; a 13 is stored and refused
            // later by DateTime::tryCreate.
            if (token.count <= 2) {
                const auto month = numberField(in, token.count);
                return month && assign(f.month, *month);
            }
            // Either form of the name is accepted wherever it stands.
            std::array<std::string, 24> candidates;
            const auto& inDate =
                token.count == 3 ? names.abbreviatedMonthNamesInDate : names.monthNamesInDate;
            const auto& alone = token.count == 3 ? names.abbreviatedMonthNames : names.monthNames;
            // In-date names fill places 0 to 11 and stand-alone names 12 to 23, so the remainder
            // by 12 gives the month for both. Index 14 is the stand-alone March: 14 % 12 + 1 = 3.
            for (std::size_t i = 0; i < 12; ++i) {
                candidates[i] = inDate[i];
                candidates[12 + i] = alone[i];
            }
            const auto index = in.name(candidates);
            return index && assign(f.month, *index % 12 + 1);
        }
        case Field::Day: {
            if (token.count <= 2) {
                const auto day = numberField(in, token.count);
                return day && assign(f.day, *day);
            }
            const auto index =
                in.name(token.count == 3 ? names.abbreviatedDayNames : names.dayNames);
            return index && assign(f.weekday, *index);
        }
        case Field::Hour24: {
            const auto hour = numberField(in, token.count);
            return hour && assign(f.hour24, *hour);
        }
        case Field::Hour12: {
            const auto hour = numberField(in, token.count);
            // The range must be checked here, because the remainder by 12 in hourOf would turn 13
            // into 1 and no later check would notice.
            return hour && *hour >= 1 && *hour <= 12 && assign(f.hour12, *hour);
        }
        case Field::Minute: {
            const auto minute = numberField(in, token.count);
            return minute && assign(f.minute, *minute);
        }
        case Field::Second: {
            const auto second = numberField(in, token.count);
            return second && assign(f.second, *second);
        }
        case Field::Designator: {
            std::array<std::string, 2> designators = {names.amDesignator, names.pmDesignator};
            if (token.count == 1) {
                for (auto& d : designators) {
                    d = d.substr(0, d.empty() ? 0 : 1);
                }
            }
            const auto index = in.name(designators);
            return index && assign(f.pm, *index == 1);
        }
        case Field::Literal:
            return in.literal(token.text);
    }
    return false;
}

// Returns an empty result when the hour fields contradict each other, and 0 when the pattern had
// no hour at all.
std::optional<int> hourOf(const Fields& f) {
    std::optional<int> hour = f.hour24;
    if (f.hour12) {
        // The remainder moves 12 to the start of its half day: 12 AM is 0, 12 PM is 12 and 1 PM is
        // 13. Without a designator the hour is taken as written.
        const int fromTwelve = f.pm ? *f.hour12 % 12 + (*f.pm ? 12 : 0) : *f.hour12;
        // `hour` already holds any 24-hour value, so assign also checks that both forms agree, as
        // 14 and 2 PM do.
        if (!assign(hour, fromTwelve)) {
            return std::nullopt;
        }
    } else if (f.hour24 && f.pm && (*f.hour24 >= 12) != *f.pm) {
        // A 24-hour value beside a designator must lie in the same half of the day; 14 with AM is
        // refused.
        return std::nullopt;
    }
    return hour.value_or(0);
}

}  // namespace

std::optional<DateTime> tryParseExact(std::string_view text, std::string_view pattern,
                                      const Culture& culture, const DateTime& baseDate) {
    const CultureData& names = culture.data();
    const auto tokens = date_pattern::compile(pattern, names);
    // A bad pattern gives an empty result here, unlike in formatDateTime, which throws, so the
    // caller cannot tell it from text that does not match.
    if (!tokens) {
        return std::nullopt;
    }
    Reader in(text);
    Fields f;
    for (const auto& token : *tokens) {
        if (!readToken(in, token, names, f)) {
            return std::nullopt;
        }
    }
    // Leftover text is an error, even a single trailing space.
    if (!in.atEnd()) {
        return std::nullopt;
    }
    const auto hour = hourOf(f);
    if (!hour) {
        return std::nullopt;
    }
    int year = baseDate.year();
    int month = baseDate.month();
    int day = baseDate.day();
    // One date field is enough to stop using the base month and day. With base 2025-07-20, "March"
    // read by "MMMM" gives 2025-03-01, while a pattern of time fields alone keeps 20 July. A
    // weekday does not count as a date field.
    if (f.year || f.month || f.day) {
        year = f.year.value_or(baseDate.year());
        month = f.month.value_or(1);
        day = f.day.value_or(1);
    }
    const auto result =
        DateTime::tryCreate(year, month, day, *hour, f.minute.value_or(0), f.second.value_or(0));
    // A weekday never chooses the date, it only has to fit it: 2025-03-07 is a Friday, so the same
    // text with "Sunday" is refused. If only a weekday was read, it is compared with the base
    // date.
    if (!result || (f.weekday && result->dayOfWeek() != *f.weekday)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace engine
