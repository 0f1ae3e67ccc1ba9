#include "Scripts/TextMatching.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace TextMatching {

namespace {
std::vector<UChar32> upperCodePoints(std::string_view utf8) {
    const auto s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::vector<UChar32> out;
    out.reserve(static_cast<std::size_t>(s.length()));
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
        out.push_back(u_toupper(s.char32At(i)));
    }
    return out;
}

/// Every character that means something in an ICU pattern gets a backslash, so the word
/// matches as written.
icu::UnicodeString literalPattern(const icu::UnicodeString& word) {
    static const std::u16string special = u"\\^$.|?*+()[]{}-#&~ /:=!<>,'\"@%`;";
    icu::UnicodeString out;
    for (int32_t i = 0; i < word.length(); ++i) {
        const char16_t c = word.charAt(i);
        if (special.find(c) != std::u16string::npos) {
            out.append(u'\\');
        }
        out.append(c);
    }
    return out;
}
}  // namespace

std::string_view trimmedStart(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t at = 0;
    while (at < length) {
        std::int32_t next = at;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        at = next;
    }
    return text.substr(static_cast<std::size_t>(at));
}

std::string_view trimmedEnd(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t end = static_cast<std::int32_t>(text.size());
    while (end > 0) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, 0, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return text.substr(0, static_cast<std::size_t>(end));
}

std::string_view trimmed(std::string_view text) {
    return trimmedEnd(trimmedStart(text));
}

bool isBlank(std::string_view text) {
    return trimmedStart(text).empty();
}

bool containsIgnoreCase(std::string_view text, std::string_view keyword) {
    const auto haystack = upperCodePoints(text);
    const auto needle = upperCodePoints(keyword);
    if (needle.empty()) {
        return true;
    }
    if (needle.size() > haystack.size()) {
        return false;
    }
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        if (std::equal(needle.begin(), needle.end(),
                       haystack.begin() + static_cast<std::ptrdiff_t>(i))) {
            return true;
        }
    }
    return false;
}

int lastWholeWordPosition(std::string_view text, std::string_view word) {
    return PreparedText(text).lastWholeWordPosition(word);
}

namespace {
icu::UnicodeString fromUtf8(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string foldedUtf8(const icu::UnicodeString& s) {
    icu::UnicodeString folded(s);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    std::string out;
    folded.toUTF8String(out);
    return out;
}

/// Full case folding of an ASCII word is its lower case; anything else goes through ICU.
std::string foldedWord(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return foldedUtf8(fromUtf8(word));
        }
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

/// Word characters are exactly letters, decimal digits, non-spacing marks and connector
/// punctuation. ICU's own "\b" also counts other alphabetic characters (letter numbers,
/// circled letters) and the zero-width joiners, and passes over format characters such as
/// the soft hyphen, so the boundary is tested here instead.
bool isWordCharacter(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_ND_MASK | U_GC_MN_MASK | U_GC_PC_MASK)) != 0;
}

/// True when a word character stands on exactly one side of `index` (beyond either end of
/// the text there is none).
bool isWordBoundary(const icu::UnicodeString& text, std::int32_t index) {
    const bool before = index > 0 && isWordCharacter(text.char32At(index - 1));
    const bool after = index < text.length() && isWordCharacter(text.char32At(index));
    return before != after;
}

/// What an ASCII byte is for a word boundary; bytes of other characters are not known here.
enum class CharClass { Word, NonWord, Unknown };

CharClass classOf(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
        return CharClass::Unknown;
    }
    const bool word =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    return word ? CharClass::Word : CharClass::NonWord;
}

/// False only when a boundary certainly fails between `outside` (the neighbour, or nothing at
/// the text's end) and `inside` (the word's own end character).
bool mayBeBoundary(const char* outside, char inside) {
    const CharClass in = classOf(inside);
    if (in == CharClass::Unknown) {
        return true;
    }
    const CharClass out = outside == nullptr ? CharClass::NonWord : classOf(*outside);
    return out == CharClass::Unknown || (out == CharClass::Word) != (in == CharClass::Word);
}

/// True when some occurrence of `word` in `folded` might stand between word boundaries.
bool mayOccurAsWholeWord(const std::string& folded, const std::string& word) {
    for (auto at = folded.find(word); at != std::string::npos; at = folded.find(word, at + 1)) {
        const char* before = at > 0 ? &folded[at - 1] : nullptr;
        const char* after = at + word.size() < folded.size() ? &folded[at + word.size()] : nullptr;
        if (mayBeBoundary(before, word.front()) && mayBeBoundary(after, word.back())) {
            return true;
        }
    }
    return false;
}
}  // namespace

PreparedText::PreparedText(std::string_view utf8)
    : text_(fromUtf8(utf8)), folded_(foldedUtf8(text_)) {}

int PreparedText::lastWholeWordPosition(std::string_view word) const {
    if (word.empty()) {
        return -1;
    }
    // A case-blind match of the word means its folding occurs in the text's folding, between
    // boundaries; most words fail this cheap test and never need a pattern.
    if (!mayOccurAsWholeWord(folded_, foldedWord(word))) {
        return -1;
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        literalPattern(fromUtf8(word)), UREGEX_CASE_INSENSITIVE, parseError, status));
    if (U_FAILURE(status)) {
        return -1;
    }
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text_, status));
    if (U_FAILURE(status)) {
        return -1;
    }
    // As "\b" + word + "\b" would match: a start without boundaries on both sides is passed
    // by one character, a whole-word match by all of it, so matches never overlap.
    int last = -1;
    std::int32_t from = 0;
    while (from < text_.length() && matcher->find(from, status) && U_SUCCESS(status)) {
        const std::int32_t start = matcher->start(status);
        const std::int32_t end = matcher->end(status);
        if (isWordBoundary(text_, start) && isWordBoundary(text_, end)) {
            last = start;
            from = end;
        } else {
            from = text_.moveIndex32(start, 1);
        }
    }
    return last;
}

}  // namespace TextMatching
