#pragma once

#include <string>
#include <string_view>

namespace engine {

/// What the typewriter counts and reveals of a rich-text line. A tag is a '<' with a '>'
/// after it before any other '<' (at most 1024 bytes in all); it takes no place, except an
/// inline picture (`<sprite ...>`), which counts one. Every other character counts one: a
/// UTF-8 sequence is one character (a continuation byte counts with what it follows).
int visibleLength(std::string_view markup);

/// The first `visibleCharacters` characters of `markup` with the tags among and before them,
/// as a label shows a line being typed. 0 or less gives the leading tags only; the count or
/// more gives the whole text.
std::string revealedText(std::string_view markup, int visibleCharacters);

}  // namespace engine
