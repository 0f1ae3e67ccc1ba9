#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/dialogue/StoryDatabase.h"
#include "engine/dialogue/StoryValue.h"

namespace engine {

class LuaState;

/// A story value as the table holds it, for walking without copies: a text is a view into
/// the Lua state.
using StoryValueView = std::variant<bool, std::int64_t, double, std::string_view>;

/// The story variables: the Lua table `Variable` of a LuaState, which conditions and scripts
/// read and write as `Variable["name"]`.
///
/// Reading follows the rules of StoryValue.h: an unset variable reads false, 0 or "nil"; as a
/// boolean a text is true only when it is "True" in any letter case and a number is false;
/// booleans read as text are "True" and "False". Values that are not booleans, numbers or
/// texts (a table a script stored) read as unset.
///
/// The table itself is made once and kept: scripts that replace the global `Variable` do not
/// replace it here. Access from C++ never runs Lua code (no metamethods).
///
/// The LuaState must outlive the table. Main thread only.
class VariableTable {
public:
    /// Creates the `Variable` table in `lua`; it starts empty and without definitions.
    explicit VariableTable(LuaState& lua);
    ~VariableTable();
    VariableTable(const VariableTable&) = delete;
    VariableTable& operator=(const VariableTable&) = delete;

    void setBoolean(std::string_view name, bool value);
    /// An integral value in the 64-bit range is kept as a Lua integer, any other as a float,
    /// so a whole number set from C++ reads "5" in Lua's own concatenation too.
    void setNumber(std::string_view name, double value);
    void setText(std::string_view name, std::string_view value);
    void set(std::string_view name, const StoryValue& value);
    /// Makes the variable unset.
    void remove(std::string_view name);

    /// True when the variable holds a value of any kind.
    bool exists(std::string_view name) const;
    bool getBoolean(std::string_view name) const;
    double getNumber(std::string_view name) const;
    std::string getText(std::string_view name) const;
    /// The value, or nullopt when unset (or not a boolean, number or text).
    std::optional<StoryValue> get(std::string_view name) const;

    /// Visits every variable that a save can hold: names that are texts with boolean,
    /// number or text values, in the table's own order (which differs between runs). Anything
    /// else in the table (a key that is not a text, a table or function value) is skipped and
    /// named in a log warning. Name and text views point into the Lua state and are valid
    /// during the visit only; nothing is copied. `visit` must not change the table.
    void forEach(
        const std::function<void(std::string_view name, const StoryValueView& value)>& visit) const;

    /// The database's variable definitions, in database order (copied in).
    void setDefinitions(std::vector<VariableDefinition> definitions);
    const std::vector<VariableDefinition>& definitions() const { return definitions_; }

    /// Unsets every variable, then sets each defined variable to its initial value.
    void resetToInitialValues();
    /// Unsets every variable.
    void clear();

private:
    /// Pushes the value of `name` and returns its Lua type.
    int push(std::string_view name) const;
    void assign(std::string_view name);

    LuaState& lua_;
    int tableRef_;
    std::vector<VariableDefinition> definitions_;
};

}  // namespace engine
