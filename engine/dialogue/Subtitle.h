#pragma once

#include <string>

namespace engine {

/// One entry of a conversation as the runtime hands it to a dialogue UI: a line to show, or
/// a choice of a response menu. A copy of the story's data in the current language; it does
/// not point into the database.
struct Subtitle {
    /// Title of the conversation the entry belongs to (a link can lead into another one).
    std::string conversation;
    int entryId = 0;
    int actorId = 0;
    std::string actorName;
    bool isPlayer = false;
    /// The text in the current language, rich-text markup as written. Empty for an entry
    /// that only branches or runs a script.
    std::string text;
    /// Visible characters of `text` (markup tags do not count; an inline picture counts one).
    int characterCount = 0;
};

}  // namespace engine
