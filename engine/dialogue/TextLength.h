#pragma once

#include <string_view>

namespace engine {

/// Visible characters of a rich-text line: what the typewriter counts and reveals. Markup
/// tags do not count, an inline picture (`<sprite ...>`, whatever its sheet) counts one, and
/// every other character one, a malformed byte included.
int visibleLength(std::string_view markup);

}  // namespace engine
