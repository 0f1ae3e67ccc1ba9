#pragma once

#include <string>
#include <string_view>

#include <unicode/unistr.h>

/// Text searches the alert router relies on, and the white-space trims the game shares, over
/// UTF-8 texts.
namespace TextMatching {

// White space is Unicode's White_Space: besides the ASCII blanks and line breaks also the
// no-break, ideographic, em and other spaces (U+00A0, U+3000, U+2003, ...). Bytes that are
// not valid UTF-8 are never white space.

/// White space at either end removed.
std::string_view trimmed(std::string_view text);
/// White space at the start removed.
std::string_view trimmedStart(std::string_view text);
/// White space at the end removed.
std::string_view trimmedEnd(std::string_view text);
/// True for an empty text or one of white space only.
bool isBlank(std::string_view text);

/// True when `keyword` occurs in `text`, comparing code point by code point after simple
/// upper-case mapping (no culture rules). An empty keyword occurs in every text.
bool containsIgnoreCase(std::string_view text, std::string_view keyword);

/// The start, in UTF-16 units, of the last whole-word occurrence of `word` in `text`,
/// ignoring case; -1 for none or an empty word. The word matches literally between word
/// boundaries ("\b" + word + "\b" as a regular expression), where word characters are
/// exactly letters, decimal digits, non-spacing marks and connector punctuation such as "_";
/// everything else (letter numbers such as U+216B, a soft hyphen, circled letters) is not.
/// Matches are taken left to right without overlapping.
int lastWholeWordPosition(std::string_view text, std::string_view word);

/// One text searched for many words (the router tries every contact against one alert):
/// the text is converted and case-folded once, and a word that cannot occur in it is
/// turned away before any regular expression is made.
class PreparedText {
public:
    explicit PreparedText(std::string_view utf8);
    /// As TextMatching::lastWholeWordPosition on this text.
    int lastWholeWordPosition(std::string_view word) const;

private:
    icu::UnicodeString text_;
    std::string folded_;  // full case folding, UTF-8
};

}  // namespace TextMatching
