#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/dialogue/StoryValue.h"

namespace engine {

class Log;
class VariableTable;

/// Save data of the variable table, for the save system to keep in a slot:
///
///     {"format":"phonestory.variables","version":1,
///      "variables":{"Chapter":14.3,"Conversation":"Ana","MF.Mom":true,"Visits":3}}
///
/// Values are plain JSON values (booleans, numbers, texts); integers and floats stay apart
/// as in Lua (a float is always written with a point or an exponent). Names are in byte
/// order, so equal tables give equal text. Nothing in save data is ever run as code:
/// restoring reads the values and sets them, whatever a text looks like.
///
/// Writing and reading go straight between the variable table and the text, without a JSON
/// tree, so that a large game saves and loads in a few milliseconds.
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
    /// saveText() as a JSON tree.
    static nlohmann::json save(const VariableTable& variables, Log& log);
    /// Appends saveText() to `out` (for a document that carries the variables as a value).
    static void appendSaveText(std::string& out, const VariableTable& variables, Log& log);

    /// Replaces the variables with the saved ones: every variable is reset to its database
    /// initial value (so variables the story gained since the save start right), then each
    /// saved value is set. Damaged data (not JSON, not the format, a newer version, a value
    /// that is not a boolean, number or text) logs an error, changes nothing and returns
    /// false.
    static bool restoreText(VariableTable& variables, std::string_view text, Log& log);
    /// restoreText() from a JSON tree.
    static bool restore(VariableTable& variables, const nlohmann::json& data, Log& log);
    /// Applies checked values as restoreText() does.
    static void apply(VariableTable& variables, const Values& values);
    /// The error line of damaged save data, "Variable save data is damaged and was not
    /// loaded: <reason>", written to `log`; returns false.
    static bool reportDamaged(Log& log, std::string_view reason);
};

/// Reads variable save data from parser events (nlohmann's SAX interface), so that a larger
/// document can carry it as one of its values without a JSON tree being built: feed it the
/// events of that one value, then take() the values. Returning false from an event stops
/// the parse; error() then says why.
class VariableSaveDataReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    using json = nlohmann::json;

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(json::number_integer_t value) override;
    bool number_unsigned(json::number_unsigned_t value) override;
    bool number_float(json::number_float_t value, const json::string_t& text) override;
    bool string(json::string_t& value) override;
    bool binary(json::binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(json::string_t& value) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override;

    /// True once the value's closing brace has been read.
    bool complete() const { return where_ == Where::Done; }
    /// Why the data is damaged; empty while it is not.
    const std::string& error() const { return error_; }
    /// After the whole value: the values, or nullopt (and error() set) when the data is
    /// damaged or incomplete.
    std::optional<VariableSaveData::Values> take();

private:
    enum class Where { Start, Top, Variables, Done };
    bool fail(std::string reason);
    /// A scalar value at the current place.
    bool scalar(std::optional<StoryValue> value, std::string_view kind);
    bool nested(std::string_view kind);

    Where where_ = Where::Start;
    /// Depth inside a value of an unknown top-level key, which is skipped.
    int skipDepth_ = 0;
    std::string key_;
    bool formatOk_ = false;
    bool versionSeen_ = false;
    json::number_integer_t version_ = 0;
    bool variablesSeen_ = false;
    VariableSaveData::Values values_;
    std::string error_;
};

}  // namespace engine
