#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The code point shown for a byte sequence that is not valid UTF-8.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

/// Decodes the code point that starts at byte `pos` of `text` and moves `pos` past it.
/// A malformed sequence (bad lead or continuation byte, overlong form, surrogate, value above
/// U+10FFFF, truncated end) gives ReplacementCharacter and consumes exactly one byte, so every
/// byte of any input is read once and decoding always ends. Requires pos < text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

/// Appends the UTF-8 form of `c`; a surrogate or a value above U+10FFFF appends
/// ReplacementCharacter instead.
void appendUtf8(std::string& out, char32_t c);

}  // namespace engine
