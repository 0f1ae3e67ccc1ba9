#pragma once

#include <string_view>

/// Text searches the alert router relies on, over UTF-8 texts.
namespace TextMatching {

/// True when `keyword` occurs in `text`, comparing code point by code point after simple
/// upper-case mapping (no culture rules). An empty keyword occurs in every text.
bool containsIgnoreCase(std::string_view text, std::string_view keyword);

/// The start, in UTF-16 units, of the last whole-word occurrence of `word` in `text`,
/// ignoring case; -1 for none or an empty word. The word matches literally between word
/// boundaries: letters, digits, marks and connector punctuation such as "_" are word
/// characters. Matches are taken left to right without overlapping.
int lastWholeWordPosition(std::string_view text, std::string_view word);

}  // namespace TextMatching
