#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogue/StoryDatabase.h"

namespace engine {

class Log;

/// One fault of a story file: where it is and why it is wrong.
struct StoryError {
    /// The file name as given to the loader ("story.json").
    std::string file;
    /// The place in the story ("conversation 'Ana' entry 7"); empty for the file as a whole.
    std::string place;
    std::string reason;

    /// "story.json: conversation 'Ana' entry 7: link to missing entry 12"
    std::string message() const;
};

/// The outcome of a load. A database comes only with a story that has no error at all; a
/// story with errors is never used in part.
struct StoryLoadResult {
    std::optional<StoryDatabase> database;
    /// Every error found, in file order (link checks come after the conversations).
    std::vector<StoryError> errors;

    bool ok() const { return database.has_value(); }
};

/// Reads a story database (the format is described in docs/story-format.md). Every error is
/// reported, not only the first, and each is also written to `log` as an error with the
/// file as context. Every condition and script is compiled (never run) to find Lua syntax
/// errors. Never throws for bad input.
StoryLoadResult loadStory(std::string_view jsonText, std::string_view fileName, Log& log);

/// Reads the file and loads it; a file that cannot be read is one error.
StoryLoadResult loadStoryFile(const std::filesystem::path& path, Log& log);

}  // namespace engine
