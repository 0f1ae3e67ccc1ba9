#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogue/detail/StoryJson.h"

namespace engine {

/// One fault of a JSON text: where it is ("line 3, column 20"; empty when the message says
/// it) and why.
struct JsonFault {
    std::string place;
    std::string reason;
};

/// What reading a story's JSON text gave.
struct StoryJson {
    /// The document; none when the text is not JSON.
    std::optional<nlohmann::json> document;
    /// Every fault, in text order. A document may come with faults (a field twice).
    std::vector<JsonFault> faults;
};

/// Reads the JSON text of a story file, and reports by line and column what a plain parse
/// would hide or throw without a place: a syntax error ("parse error at line 2, column 16:
/// syntax error while parsing ..."), a number beyond the range of a double ("parse error at
/// line 3, column 20: number overflow parsing '1e400'"), and a field that appears twice in
/// one object (the document keeps the last). Never throws for bad input.
StoryJson readStoryJson(std::string_view text);

}  // namespace engine
