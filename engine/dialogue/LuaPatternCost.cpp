/*
 * Bounds the work of a Lua pattern search without running it. patternSearchSteps() cuts the
 * pattern into items as Lua's matcher does and multiplies the choices they open. setEnd() finds
 * where a bracketed set stops, and longestRun() measures how far a repeating item can stretch in
 * this subject by asking matches(), which leaves classes to inClass() and sets to inSet(). Nothing
 * is kept between calls.
 */
#include "engine/dialogue/LuaPatternCost.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr char Escape = '%';

// A class letter after '%' (`%a`, `%S`); any other character stands for itself.
bool inClass(unsigned char c, unsigned char letter) {
    bool in = false;
    switch (std::tolower(letter)) {
        case 'a':
            in = std::isalpha(c) != 0;
            break;
        case 'c':
            in = std::iscntrl(c) != 0;
            break;
        case 'd':
            in = std::isdigit(c) != 0;
            break;
        case 'g':
            in = std::isgraph(c) != 0;
            break;
        case 'l':
            in = std::islower(c) != 0;
            break;
        case 'p':
            in = std::ispunct(c) != 0;
            break;
        case 's':
            in = std::isspace(c) != 0;
            break;
        case 'u':
            in = std::isupper(c) != 0;
            break;
        case 'w':
            in = std::isalnum(c) != 0;
            break;
        case 'x':
            in = std::isxdigit(c) != 0;
            break;
        default:
            // Returns before the inversion below, so `%.` matches just a dot, and an upper-case
            // letter that names no class matches just itself.
            return letter == c;
    }
    // An upper-case letter asks for the opposite: for 'S' and a space `in` is true and the result
    // false.
    return std::isupper(letter) != 0 ? !in : in;
}

// `set` runs from its '[' to its ']'.
bool inSet(unsigned char c, std::string_view set) {
    std::size_t i = 1;
    const bool negated = i < set.size() && set[i] == '^';
    if (negated) {
        ++i;
    }
    // Leaves the closing ']' out of the walk, so a '-' right before it is an ordinary character:
    // `[a-]` has `end` 3 and fails i + 2 < end at 'a', while `[a-z]` has 4 and is read as a range.
    const std::size_t end = set.size() - 1;
    for (; i < end; ++i) {
        const auto here = static_cast<unsigned char>(set[i]);
        if (here == Escape && i + 1 < end) {
            ++i;
            if (inClass(c, static_cast<unsigned char>(set[i]))) {
                return !negated;
            }
        } else if (i + 2 < end && set[i + 1] == '-') {
            if (here <= c && c <= static_cast<unsigned char>(set[i + 2])) {
                return !negated;
            }
            i += 2;
        } else if (here == c) {
            return !negated;
        }
    }
    return negated;
}

// `item` is one single-character item: '.', "%a", "[set]" or a character.
bool matches(unsigned char c, std::string_view item) {
    if (item == ".") {
        return true;
    }
    if (item.size() == 2 && item[0] == Escape) {
        return inClass(c, static_cast<unsigned char>(item[1]));
    }
    if (item.size() > 1 && item[0] == '[') {
        return inSet(c, item);
    }
    return static_cast<unsigned char>(item[0]) == c;
}

std::size_t longestRun(std::string_view subject, std::string_view item) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : subject) {
        // A byte that does not match starts the count over: the item 'a' over "baac" gives 0, 1,
        // 2, 0, so the longest run is 2.
        run = matches(static_cast<unsigned char>(c), item) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The end of the set that starts at `start` ('['), as Lua finds it: a ']' right after the
// '[' (or "[^") belongs to the set.
std::size_t setEnd(std::string_view pattern, std::size_t start) {
    std::size_t i = start + 1;
    if (i < pattern.size() && pattern[i] == '^') {
        ++i;
    }
    do {
        if (i >= pattern.size()) {
            return pattern.size();
        }
        // One byte is consumed before a ']' is looked for, so `[]a]` ends at 4 and not at 2. An
        // escaped byte goes with its '%', so `%]` does not close the set.
        if (pattern[i++] == Escape && i < pattern.size()) {
            ++i;
        }
    } while (i < pattern.size() && pattern[i] != ']');
    return std::min(i + 1, pattern.size());
}

}  // namespace

// For "a*b" in "aab" there are 4 starts, 3 + 1 for the pattern, 3 choices (lengths 0 to 2) and a
// scan of 3: 4 * 4 * 3 + 3 = 51. In double a huge product becomes infinite, where an integer could
// wrap to a small cost.
double patternSearchSteps(std::string_view pattern, std::string_view subject, bool anchorWorks) {
    const double length = static_cast<double>(subject.size());
    std::size_t i = 0;
    double starts = length + 1;
    if (anchorWorks && !pattern.empty() && pattern[0] == '^') {
        starts = 1;
        i = 1;
    }
    // Each start may walk the whole pattern once per combination of the choices below.
    double choices = 1;
    // Finding the runs is a scan of the subject per repeating item.
    double scans = 0;
    while (i < pattern.size()) {
        const std::size_t start = i;
        const char c = pattern[i];
        if (c == '(' || c == ')') {
            ++i;
            continue;
        }
        if (c == Escape && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == 'b') {
                choices *= length + 1;
                i += 4;
                continue;
            }
            if (next == 'f') {
                // A frontier tests one position and consumes nothing, so it adds no choices.
                i = i + 2 < pattern.size() ? setEnd(pattern, i + 2) : pattern.size();
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(next)) != 0) {
                choices *= length + 1;
                i += 2;
                // Goes past the quantifier check, because Lua does not repeat a back reference: a
                // '*' after it is the next item.
                continue;
            }
            i += 2;
        } else if (c == '[') {
            i = setEnd(pattern, i);
        } else {
            ++i;
        }
        if (i >= pattern.size()) {
            break;
        }
        const char quantifier = pattern[i];
        if (quantifier == '*' || quantifier == '+' || quantifier == '-') {
            const std::string_view item = pattern.substr(start, i - start);
            choices *= static_cast<double>(longestRun(subject, item)) + 1;
            scans += length;
            ++i;
        } else if (quantifier == '?') {
            choices *= 2;
            ++i;
        }
    }
    return starts * (static_cast<double>(pattern.size()) + 1) * choices + scans;
}

}  // namespace engine
