/*
 * Compiles a date and time pattern into the token list that formatting and exact parsing both
 * walk, so the two read a pattern the same way. compile decides between a standard one-letter
 * format and a custom pattern, and compileCustom scans the text from left to right. Culture
 * separators are resolved here, which leaves the users of the tokens with only fields and literal
 * text.
 */
#include "engine/culture/DatePattern.h"

#include <algorithm>

namespace engine::date_pattern {

namespace {

// Neighbouring literals are merged into one token: in "d, M" the comma and the space become a
// single ", " between the two fields.
void addLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (tokens.empty() || tokens.back().field != Field::Literal) {
        tokens.push_back({Field::Literal, 0, {}});
    }
    tokens.back().text += text;
}

std::optional<Field> fieldOf(char c) {
    switch (c) {
        case 'y':
            return Field::Year;
        case 'M':
            return Field::Month;
        case 'd':
            return Field::Day;
        case 'H':
            return Field::Hour24;
        case 'h':
            return Field::Hour12;
        case 'm':
            return Field::Minute;
        case 's':
            return Field::Second;
        case 't':
            return Field::Designator;
        default:
            return std::nullopt;
    }
}

int maxCount(Field field) {
    switch (field) {
        case Field::Year:
        case Field::Month:
        case Field::Day:
            return 4;
        default:
            return 2;
    }
}

// Appends to `tokens` as it goes, so a false result can leave a partial list behind; compile
// discards it.
bool compileCustom(std::string_view pattern, const CultureData& culture,
                   std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (const auto field = fieldOf(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) {
                ++j;
            }
            // Only the count is capped; the whole run is consumed. "yyyyy" is thus one Year token
            // of count 4, not a four-letter year followed by a one-letter one.
            const int count = std::min(static_cast<int>(j - i), maxCount(*field));
            tokens.push_back({*field, count, {}});
            i = j;
        } else if (c == ':') {
            addLiteral(tokens, culture.timeSeparator);
            ++i;
        } else if (c == '/') {
            addLiteral(tokens, culture.dateSeparator);
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) {
                return false;
            }
            addLiteral(tokens, pattern.substr(i + 1, 1));
            i += 2;
        } else if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so the other kind can stand inside it,
            // and a backslash in there is an ordinary character.
            const auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            addLiteral(tokens, pattern.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // Works byte by byte. The bytes of a multi-byte UTF-8 character are never ASCII, so
            // none is taken for a field or quote, and addLiteral joins them again.
            addLiteral(tokens, pattern.substr(i, 1));
            ++i;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<Token>> compile(std::string_view pattern, const CultureData& culture) {
    std::vector<Token> tokens;
    bool ok = false;
    // A single letter never means a field here, so a day number alone needs a longer pattern such
    // as "d''". The culture's own patterns go straight to compileCustom and are not read as
    // standard formats.
    if (pattern.size() == 1) {
        switch (pattern[0]) {
            case 'd':
                ok = compileCustom(culture.shortDatePattern, culture, tokens);
                break;
            case 'T':
                ok = compileCustom(culture.longTimePattern, culture, tokens);
                break;
            case 'G':
                ok = compileCustom(culture.shortDatePattern, culture, tokens);
                addLiteral(tokens, " ");
                ok = ok && compileCustom(culture.longTimePattern, culture, tokens);
                break;
            default:
                ok = false;
        }
    } else if (!pattern.empty()) {
        ok = compileCustom(pattern, culture, tokens);
    }
    if (!ok) {
        return std::nullopt;
    }
    return tokens;
}

}  // namespace engine::date_pattern
