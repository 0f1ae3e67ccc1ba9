#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Log;
class VariableTable;

/// Save data of the variable table, for the save system to keep in a slot:
///
///     {"format": "phonestory.variables", "version": 1,
///      "variables": {"Chapter": 14.3, "Conversation": "Ana", "MF.Mom": true, "Visits": 3}}
///
/// Values are plain JSON values (booleans, numbers, texts); integers and floats stay apart
/// as in Lua. Nothing in save data is ever run as code: restoring reads the values and sets
/// them, whatever a text looks like.
struct VariableSaveData {
    static constexpr std::string_view Format = "phonestory.variables";
    static constexpr int Version = 1;

    /// The variables as save data. Values a save cannot hold (tables, functions, keys that
    /// are not texts, and numbers that are infinite or not a number, which JSON cannot
    /// write) are left out with a warning in `log`.
    static nlohmann::json save(const VariableTable& variables, Log& log);
    /// save() as JSON text.
    static std::string saveText(const VariableTable& variables, Log& log);

    /// Replaces the variables with the saved ones: every variable is reset to its database
    /// initial value (so variables the story gained since the save start right), then each
    /// saved value is set. Damaged data (not the format, a newer version, a value that is
    /// not a boolean, number or text) logs an error, changes nothing and returns false.
    static bool restore(VariableTable& variables, const nlohmann::json& data, Log& log);
    /// restore() from JSON text; text that is not JSON counts as damaged.
    static bool restoreText(VariableTable& variables, std::string_view text, Log& log);
};

}  // namespace engine
