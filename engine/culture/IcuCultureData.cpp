/*
 * Reads one culture's names, separators and patterns from ICU and rewrites ICU patterns into the
 * engine's own pattern language. load() first makes sure ICU knows the tag, then copies the names
 * and fetches the short date and medium time patterns. Both separatorAfter() and convertPattern()
 * work on the pieces cut by splitIcuPattern(), so quoting is resolved in one place. The separators
 * must be found before the patterns are converted, because they decide which ':' and '/' stay
 * unescaped. load() returns null at the first step that fails.
 */
#include "engine/culture/IcuCultureData.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ures.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace engine::icu_culture {

namespace {

// ASCII letters only, so the bytes of a multi-byte UTF-8 character are never taken for a field and
// pass through as literal text.
bool isPatternLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// One piece of an ICU pattern: a run of one field letter, or literal text (quotes resolved).
struct IcuPiece {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string text;
};

// Literal text, quoted or not, is merged with the literal before it, so two literal pieces never
// stand side by side; separatorAfter() relies on this. "H 'h' mm" gives H (count 1), the literal "
// h " and m (count 2).
std::vector<IcuPiece> splitIcuPattern(std::string_view p) {
    std::vector<IcuPiece> pieces;
    auto addLiteral = [&pieces](std::string_view text) {
        if (pieces.empty() || pieces.back().letter != 0) {
            pieces.push_back({});
        }
        pieces.back().text += text;
    };
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {
                addLiteral("'");
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; '' inside stands for one quote.
            std::string text;
            // Without a closing quote, the rest of the pattern becomes literal text.
            ++i;
            while (i < p.size()) {
                if (p[i] == '\'') {
                    if (i + 1 < p.size() && p[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += p[i++];
            }
            addLiteral(text);
        } else if (isPatternLetter(c)) {
            std::size_t j = i;
            while (j < p.size() && p[j] == c) {
                ++j;
            }
            pieces.push_back({c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            addLiteral(p.substr(i, 1));
            ++i;
        }
    }
    return pieces;
}

// Our field for an ICU field letter, or empty when we have no such field.
std::string convertField(char letter, int count) {
    auto byCount = [count](const char* one, const char* two) {
        return std::string(count == 1 ? one : two);
    };
    switch (letter) {
        case 'y':
        case 'Y':
        case 'u':
            return "yyyy";
        case 'M':
        case 'L':
            // Counts above 4 are capped, so ICU's five-letter narrow month becomes "MMMM".
            return std::string(static_cast<std::size_t>(count > 4 ? 4 : count), 'M');
        case 'd':
            return byCount("d", "dd");
        case 'E':
        case 'c':
        case 'e':
            // Counts 1 to 3 all give "ddd": in ICU a single "E" already means the abbreviated
            // name.
            return count >= 4 ? "dddd" : "ddd";
        case 'H':
        case 'k':
            return byCount("H", "HH");
        case 'h':
        case 'K':
            return byCount("h", "hh");
        case 'm':
            return byCount("m", "mm");
        case 's':
            return byCount("s", "ss");
        case 'a':
        case 'b':
        case 'B':
            return "tt";
        default:
            return {};
    }
}

// Characters that mean something in our pattern language when unquoted.
bool needsQuote(char c) {
    return isPatternLetter(c) || c == '\'' || c == '"' || c == '\\' || c == '%' || c == ':' ||
           c == '/';
}

// Escapes one character at a time with a backslash. When timeSeparator is ".", a literal ':' is
// written as "\:" so that it stays a colon; when timeSeparator is ":", it is left bare and acts as
// the separator field.
void appendLiteral(std::string& out, std::string_view text, std::string_view timeSeparator,
                   std::string_view dateSeparator) {
    constexpr std::string_view NarrowNoBreakSpace = "\u202F";
    std::size_t i = 0;
    while (i < text.size()) {
        // U+202F takes three bytes in UTF-8, so it is compared as a substring. substr() clamps at
        // the end of the text, so a shorter tail simply fails to match.
        if (text.substr(i, NarrowNoBreakSpace.size()) == NarrowNoBreakSpace) {
            out += ' ';
            i += NarrowNoBreakSpace.size();
            continue;
        }
        const char c = text[i++];
        if ((c == ':' && timeSeparator == ":") || (c == '/' && dateSeparator == "/")) {
            out += c;
        } else if (needsQuote(c)) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
}

std::string trimSpaces(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// A dynamic_cast of a null pointer is null as well, so a format ICU could not create also ends as
// an empty string, which load() turns into a null result.
std::string icuPattern(const icu::DateFormat* format) {
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
    if (simple == nullptr) {
        return {};
    }
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return toUtf8(pattern);
}

using Symbols = icu::DateFormatSymbols;

// Copies from names[first] on and stops at the end of the array or of ICU's list, whichever comes
// first; slots left over keep what they held.
template <std::size_t N>
void copyNames(std::array<std::string, N>& out, const icu::UnicodeString* names, int32_t count,
               int32_t first) {
    for (std::size_t i = 0; i < N && first + static_cast<int32_t>(i) < count; ++i) {
        out[i] = toUtf8(names[first + static_cast<int32_t>(i)]);
    }
}

template <std::size_t N>
void copyWeekdays(std::array<std::string, N>& out, const Symbols& symbols,
                  Symbols::DtContextType context, Symbols::DtWidthType width) {
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getWeekdays(count, context, width);
    copyNames(out, names, count, 1);  // ICU's weekdays start at index 1, Sunday
}

template <std::size_t N>
void copyMonths(std::array<std::string, N>& out, const Symbols& symbols,
                Symbols::DtContextType context, Symbols::DtWidthType width) {
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getMonths(count, context, width);
    copyNames(out, names, count, 0);
}

}  // namespace

// "dd.MM.yy" splits into d, ".", M, ".", y, so the date separator is ".". "HH 'h' mm" finds " h ",
// which contains a letter, and gives the fallback.
std::string separatorAfter(std::string_view icuPattern, std::string_view fieldLetters,
                           std::string_view fallback) {
    const auto pieces = splitIcuPattern(icuPattern);
    // The bound leaves room for a literal and another field after the match, so text that ends the
    // pattern is not considered.
    for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
        if (pieces[i].letter != 0 &&
            fieldLetters.find(pieces[i].letter) != std::string_view::npos) {
            const std::string& text = pieces[i + 1].text;
            // Words between fields ("14 h 05" in fr-CA) are part of that pattern, not a
            // separator that other patterns could use.
            const bool hasLetters = std::any_of(text.begin(), text.end(), isPatternLetter);
            if (pieces[i + 1].letter == 0 && pieces[i + 2].letter != 0 && !hasLetters) {
                return text;
            }
            // Only the first matching field decides; a later one is not tried when its text is
            // unsuitable.
            break;
        }
    }
    return std::string(fallback);
}

std::string convertPattern(std::string_view icuPattern, std::string_view timeSeparator,
                           std::string_view dateSeparator) {
    std::string out;
    for (const auto& piece : splitIcuPattern(icuPattern)) {
        if (piece.letter == 0) {
            appendLiteral(out, piece.text, timeSeparator, dateSeparator);
        } else {
            out += convertField(piece.letter, piece.count);
        }
    }
    // A dropped field leaves its neighbouring space behind: "HH:mm:ss z" is "HH:mm:ss " before
    // trimming. Spaces inside the pattern stay.
    return trimSpaces(std::move(out));
}

std::shared_ptr<const CultureData> load(std::string_view tag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(tag.data(), static_cast<int32_t>(tag.size())), status);
    // The tag "und" parses without error but has no language, hence the last test.
    if (U_FAILURE(status) || locale.isBogus() || locale.getLanguage()[0] == '\0') {
        return nullptr;
    }
    // ICU answers every name; only a bundle found for the name itself or a parent of it
    // (not ICU's root or default data) means the culture is known.
    status = U_ZERO_ERROR;
    // A null package name means ICU's own locale data. A region ICU lacks, whose language it has,
    // ends in a fallback warning, which is accepted. U_FAILURE is false for warnings, so the
    // default-data warning needs its own test below.
    UResourceBundle* bundle = ures_open(nullptr, locale.getName(), &status);
    ures_close(bundle);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) {
        return nullptr;
    }

    auto data = std::make_shared<CultureData>();
    status = U_ZERO_ERROR;
    // Taken before the calendar keyword is set, since the tag would otherwise carry a calendar
    // extension.
    data->name = toUtf8(icu::UnicodeString::fromUTF8(locale.toLanguageTag<std::string>(status)));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    status = U_ZERO_ERROR;
    // Some locales default to another calendar, as th-TH does to the Buddhist one, with different
    // years and patterns. This must come before the symbols and both formats, which are built from
    // this locale.
    locale.setKeywordValue("calendar", "gregorian", status);
    if (U_FAILURE(status)) {
        return nullptr;
    }

    status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    copyWeekdays(data->dayNames, symbols, Symbols::STANDALONE, Symbols::WIDE);
    copyWeekdays(data->abbreviatedDayNames, symbols, Symbols::STANDALONE, Symbols::ABBREVIATED);
    copyMonths(data->monthNames, symbols, Symbols::STANDALONE, Symbols::WIDE);
    copyMonths(data->abbreviatedMonthNames, symbols, Symbols::STANDALONE, Symbols::ABBREVIATED);
    // FORMAT names are the forms used within a date; some languages inflect them, as Russian does
    // with "январь" alone and "января" after a day number.
    copyMonths(data->monthNamesInDate, symbols, Symbols::FORMAT, Symbols::WIDE);
    copyMonths(data->abbreviatedMonthNamesInDate, symbols, Symbols::FORMAT, Symbols::ABBREVIATED);
    int32_t count = 0;
    const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
    if (count >= 2) {
        data->amDesignator = toUtf8(amPm[0]);
        data->pmDesignator = toUtf8(amPm[1]);
    }

    const std::unique_ptr<icu::DateFormat> dateFormat(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    // Medium, not long: ICU's long time carries the time zone.
    const std::unique_ptr<icu::DateFormat> timeFormat(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    const std::string shortDate = icuPattern(dateFormat.get());
    const std::string longTime = icuPattern(timeFormat.get());
    if (shortDate.empty() || longTime.empty()) {
        return nullptr;
    }
    data->timeSeparator = separatorAfter(longTime, "HhkK", ":");
    data->dateSeparator = separatorAfter(shortDate, "yYuMLd", "/");
    data->shortDatePattern = convertPattern(shortDate, data->timeSeparator, data->dateSeparator);
    data->longTimePattern = convertPattern(longTime, data->timeSeparator, data->dateSeparator);
    return data;
}

}  // namespace engine::icu_culture
