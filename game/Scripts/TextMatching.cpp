#include "Scripts/TextMatching.h"

#include <memory>
#include <string>
#include <vector>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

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
    if (word.empty()) {
        return -1;
    }
    const auto w = icu::UnicodeString::fromUTF8(
        icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
    const auto t = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString pattern(u"\\b");
    pattern.append(literalPattern(w)).append(u"\\b");
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(pattern, UREGEX_CASE_INSENSITIVE, parseError, status));
    if (U_FAILURE(status)) {
        return -1;
    }
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(t, status));
    if (U_FAILURE(status)) {
        return -1;
    }
    int last = -1;
    while (matcher->find(status) && U_SUCCESS(status)) {
        last = matcher->start(status);
    }
    return last;
}

}  // namespace TextMatching
