/*
 * Keeps the story variables in a Lua table that C++ reaches through a registry reference instead
 * of the global name. Setters push a value and let assign() store and pop it; getters go through
 * push(), which leaves one value that the caller pops after copying it. Each public method leaves
 * the Lua stack as high as it found it, and table access is raw. The definitions live on the C++
 * side and reach the table when it is reset.
 */
#include "engine/dialogue/VariableTable.h"

#include <cmath>
#include <type_traits>

#include <fmt/format.h>
#include <lua.hpp>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaState.h"

namespace engine {
namespace {

constexpr const char* TableName = "Variable";

// Reads the Lua value at `index` as a story value, a text as a view into the state; false
// for other kinds.
bool readView(lua_State* L, int index, StoryValueView& value) {
    // Switches on the actual type, as Lua's own conversions would blur kinds: the text "12" stays
    // a text and is not read as a number.
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            value = lua_toboolean(L, index) != 0;
            return true;
        case LUA_TNUMBER:
            // Lua keeps 3 and 3.0 apart as integer and float, and so does the story value.
            if (lua_isinteger(L, index)) {
                value = static_cast<std::int64_t>(lua_tointeger(L, index));
            } else {
                value = static_cast<double>(lua_tonumber(L, index));
            }
            return true;
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            // The length is passed along because a Lua string may contain zero bytes. The view
            // holds as long as Lua keeps the string.
            value = std::string_view(text, length);
            return true;
        }
        default:
            return false;
    }
}

// The same, with the text copied.
bool readValue(lua_State* L, int index, StoryValue& value) {
    StoryValueView view;
    if (!readView(L, index, view)) {
        return false;
    }
    std::visit(
        [&](const auto& v) {
            // A string view does not convert to std::string implicitly, so the text needs its own
            // branch; the copy lets the value outlive the stack slot.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
                value = std::string(v);
            } else {
                value = v;
            }
        },
        view);
    return true;
}

// Leaves exactly one value on the stack, which assign() then consumes.
void pushValue(lua_State* L, const StoryValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) {
        lua_pushboolean(L, *flag ? 1 : 0);
    } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&value)) {
        lua_pushinteger(L, static_cast<lua_Integer>(*integer));
    } else if (const double* number = std::get_if<double>(&value)) {
        lua_pushnumber(L, static_cast<lua_Number>(*number));
    } else {
        const std::string& text = std::get<std::string>(value);
        lua_pushlstring(L, text.data(), text.size());
    }
}

}  // namespace

VariableTable::VariableTable(LuaState& lua) : lua_(lua) {
    lua_State* L = lua_.raw();
    lua_newtable(L);
    // One copy goes to the registry, which keeps the table alive and reachable even after a script
    // assigns something else to the global; the other becomes the global.
    lua_pushvalue(L, -1);
    tableRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushglobaltable(L);
    // The setter wants the value on top, so the globals table is moved below the new table.
    lua_insert(L, -2);
    lua_setfield(L, -2, TableName);
    lua_pop(L, 1);
}

VariableTable::~VariableTable() {
    // Needs a live state, so this object must be destroyed before the LuaState.
    luaL_unref(lua_.raw(), LUA_REGISTRYINDEX, tableRef_);
}

// An unset name pushes nil, so there is one value to pop in every case. Removing the table from
// under it leaves just that value.
int VariableTable::push(std::string_view name) const {
    lua_State* L = lua_.raw();
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef_);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return lua_type(L, -1);
}

// Stores the value on top of the stack under `name` and pops it.
void VariableTable::assign(std::string_view name) {
    lua_State* L = lua_.raw();
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef_);
    lua_pushlstring(L, name.data(), name.size());
    // The stack is value, table, name here, so -3 is the value. The raw set then consumes the name
    // and the copy, leaving the original value and the table to pop.
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

void VariableTable::setBoolean(std::string_view name, bool value) {
    lua_pushboolean(lua_.raw(), value ? 1 : 0);
    assign(name);
}

void VariableTable::setNumber(std::string_view name, double value) {
    // 2^63 itself does not fit; every double below it that is whole does.
    constexpr double IntegerLimit = 9223372036854775808.0;
    // 5.0 is stored as integer 5, 2.5 as a float. NaN fails the first comparison, infinities and
    // 1e300 the range check. The range must be tested before the cast, which is undefined for
    // values that do not fit; -2^63 fits and is let in.
    if (std::trunc(value) == value && value >= -IntegerLimit && value < IntegerLimit) {
        lua_pushinteger(lua_.raw(), static_cast<lua_Integer>(value));
    } else {
        lua_pushnumber(lua_.raw(), value);
    }
    assign(name);
}

void VariableTable::setText(std::string_view name, std::string_view value) {
    lua_pushlstring(lua_.raw(), value.data(), value.size());
    assign(name);
}

void VariableTable::set(std::string_view name, const StoryValue& value) {
    pushValue(lua_.raw(), value);
    assign(name);
}

void VariableTable::remove(std::string_view name) {
    // Assigning nil is how Lua deletes a table entry.
    lua_pushnil(lua_.raw());
    assign(name);
}

bool VariableTable::exists(std::string_view name) const {
    // Counts a table or function value as existing, while get() gives nullopt for it.
    const bool found = push(name) != LUA_TNIL;
    lua_pop(lua_.raw(), 1);
    return found;
}

std::optional<StoryValue> VariableTable::get(std::string_view name) const {
    push(name);
    StoryValue value;
    // Copies the value before the pop, after which Lua may free the string.
    const bool known = readValue(lua_.raw(), -1, value);
    lua_pop(lua_.raw(), 1);
    if (!known) {
        return std::nullopt;
    }
    return value;
}

bool VariableTable::getBoolean(std::string_view name) const {
    std::optional<StoryValue> value = get(name);
    // A null pointer stands for an unset variable, and the conversion rules decide what it reads
    // as.
    return storyBoolean(value ? &*value : nullptr);
}

double VariableTable::getNumber(std::string_view name) const {
    std::optional<StoryValue> value = get(name);
    return storyNumber(value ? &*value : nullptr);
}

std::string VariableTable::getText(std::string_view name) const {
    std::optional<StoryValue> value = get(name);
    return storyText(value ? &*value : nullptr);
}

void VariableTable::forEach(
    const std::function<void(std::string_view, const StoryValueView&)>& visit) const {
    lua_State* L = lua_.raw();
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef_);
    // An absolute index, since the key and value pushed during the walk would shift a relative
    // one.
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        StoryValueView value;
        // lua_tolstring would turn a number key into a string in place and break lua_next,
        // so only real string keys are read.
        if (lua_type(L, -2) == LUA_TSTRING && readView(L, -1, value)) {
            std::size_t length = 0;
            const char* name = lua_tolstring(L, -2, &length);
            visit(std::string_view(name, length), value);
        } else if (lua_type(L, -2) == LUA_TSTRING) {
            lua_.log().warning(fmt::format("Story variable '{}' holds a {} value, which is not "
                                           "kept in save data",
                                           lua_tostring(L, -2), luaL_typename(L, -1)),
                               "Variable");
        } else {
            lua_.log().warning(fmt::format("The variable table has a {} key, which is not "
                                           "kept in save data",
                                           luaL_typename(L, -2)),
                               "Variable");
        }
        // Drops the value but keeps the key, from which lua_next finds the following entry.
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void VariableTable::setDefinitions(std::vector<VariableDefinition> definitions) {
    // Values already in the table do not change until the next reset.
    definitions_ = std::move(definitions);
}

void VariableTable::clear() {
    lua_State* L = lua_.raw();
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef_);
    // Empties the table in place, so the registry reference and scripts that hold the table keep
    // seeing the same one.
    clearLuaTable(L, -1);
    lua_pop(L, 1);
}

void VariableTable::resetToInitialValues() {
    clear();
    for (const VariableDefinition& definition : definitions_) {
        set(definition.name, definition.initialValue);
    }
}

}  // namespace engine
