#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dialogue/StoryValue.h"
#include "engine/store/Json.h"

namespace engine {

class Log;
class VariableTable;

/// Save data of the variable table, for the save system to keep in a slot:
///
///     {"format":"phonestory.variables","version":1,
///      "variables":{"Chapter":14.3,"Conversation":"Ana","MF.Mom":true,"Visits":3}}
///
/// Values are plain JSON values (booleans, numbers, texts); integers and floats stay apart
/// as in Lua (a float is always written with a point or an exponent). Names come in the
/// table's own order. Nothing in save data is ever run as code:
/// restoring reads the values and sets them, whatever a text looks like.
///
/// Writing and reading go straight between the variable table and the text (the store's JSON
/// writer and pull reader), without a JSON tree, so that a large game saves and loads in a few
/// milliseconds.
struct VariableSaveData {
    static constexpr std::string_view Format = "phonestory.variables";
    static constexpr int Version = 1;

    /// Saved values, checked and not yet applied, in the order the data lists them.
    using Values = std::vector<std::pair<std::string, StoryValue>>;

    /// The variables as save data text. Values a save cannot hold (tables, functions, keys
    /// that are not texts, and numbers that are infinite or not a number, which JSON cannot
    /// write) are left out with a warning in `log`; bytes of a name or text that are not
    /// UTF-8 are written as U+FFFD, with a warning.
    static std::string saveText(const VariableTable& variables, Log& log);
    /// Appends saveText() to `out` (for a document that carries the variables as a value).
    static void appendSaveText(std::string& out, const VariableTable& variables, Log& log);

    /// Replaces the variables with the saved ones: every variable is reset to its database
    /// initial value (so variables the story gained since the save start right), then each
    /// saved value is set. Damaged data (not JSON, not the format, a newer version, a value
    /// that is not a boolean, number or text) logs an error, changes nothing and returns
    /// false.
    static bool restoreText(VariableTable& variables, std::string_view text, Log& log);
    /// Reads variable save data at the reader's position (a whole text, or the value of a
    /// member of a larger document) and checks all of it. Nullopt, with the reason in `error`,
    /// when it is damaged; the reader is then not to be used further.
    static std::optional<Values> read(json::Reader& reader, std::string& error);
    /// Applies checked values as restoreText() does.
    static void apply(VariableTable& variables, const Values& values);
    /// The error line of damaged save data, "Variable save data is damaged and was not
    /// loaded: <reason>", written to `log`; returns false.
    static bool reportDamaged(Log& log, std::string_view reason);
};

}  // namespace engine
