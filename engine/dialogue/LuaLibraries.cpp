#include "engine/dialogue/LuaLibraries.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <lua.hpp>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaPatternCost.h"
#include "engine/dialogue/LuaState.h"

// Lua leaves a C function with longjmp, so no function here keeps a C++ object with a
// destructor alive while it may raise.

namespace engine {
namespace {

// Lua's matcher takes a few of its steps in the time of one instruction.
constexpr double PatternStepsPerInstruction = 8;

// Charges the work, or raises the stop.
void chargeOrStop(lua_State* state, double instructions, const char* what) {
    if (!LuaState::of(state).charge(instructions, what)) {
        LuaState::raiseStop(state);
    }
}

// Calls the library's own function (upvalue 1) with the arguments as they are now. The
// wrappers check the arguments the work depends on first: an error raised in here would not
// know the name the script called the function by.
int callOriginal(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

double integerArgument(lua_State* state, int index, double fallback) {
    int isNumber = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isNumber);
    return isNumber != 0 ? static_cast<double>(value) : fallback;
}

std::string_view stringArgument(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING) {
        return {};
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

// Elements from `first` to `last`, none when the range is empty.
double rangeSize(double first, double last) {
    return last >= first ? last - first + 1 : 0;
}

// The length of the table at `index` as the table library reads it (its __len included),
// for the functions whose loops run over it.
double tableLength(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TTABLE) {
        return 0;
    }
    if (lua_getmetatable(state, index) == 0) {
        return static_cast<double>(lua_rawlen(state, index));
    }
    lua_pop(state, 1);
    return static_cast<double>(luaL_len(state, index));
}

// The byte range string.byte and utf8.codepoint read: arguments `index` and `index + 1`,
// positions counted from the end when negative.
double byteRange(lua_State* state, std::string_view text, int index, double defaultFirst) {
    const double length = static_cast<double>(text.size());
    auto position = [&](double at) { return at < 0 ? std::max(length + at + 1, 0.0) : at; };
    const double first = std::max(position(integerArgument(state, index, defaultFirst)), 1.0);
    const double last = std::min(position(integerArgument(state, index + 1, first)), length);
    return rangeSize(first, last);
}

int boundedRep(lua_State* state) {
    luaL_checkstring(state, 1);
    luaL_checkinteger(state, 2);
    // An empty text repeated 2^50 times allocates nothing but still loops.
    chargeOrStop(state, std::max(integerArgument(state, 2, 0), 0.0), "string.rep");
    return callOriginal(state);
}

// Upvalue 2 tells whether a leading '^' anchors (it does not in gmatch).
int boundedSearch(lua_State* state) {
    luaL_checkstring(state, 1);
    luaL_checkstring(state, 2);
    const std::string_view subject = stringArgument(state, 1);
    const std::string_view pattern = stringArgument(state, 2);
    const bool plain = lua_toboolean(state, lua_upvalueindex(3)) != 0 && lua_toboolean(state, 4);
    const double steps =
        plain
            ? (static_cast<double>(subject.size()) + 1) * (static_cast<double>(pattern.size()) + 1)
            : patternSearchSteps(pattern, subject, lua_toboolean(state, lua_upvalueindex(2)));
    chargeOrStop(state, steps / PatternStepsPerInstruction, "a pattern search");
    return callOriginal(state);
}

// table.concat and table.unpack: the range defaults to the whole table; it is passed on
// explicitly so that a __len runs once.
int boundedRange(lua_State* state) {
    const int firstIndex = static_cast<int>(lua_tointeger(state, lua_upvalueindex(2)));
    const bool concat = firstIndex == 3;
    if (concat) {
        luaL_checktype(state, 1, LUA_TTABLE);
    }
    if (lua_type(state, 1) == LUA_TTABLE) {
        lua_settop(state, std::max(lua_gettop(state), firstIndex + 1));
        if (lua_isnil(state, firstIndex)) {
            lua_pushinteger(state, 1);
            lua_replace(state, firstIndex);
        }
        if (lua_isnil(state, firstIndex + 1)) {
            lua_pushinteger(state, static_cast<lua_Integer>(tableLength(state, 1)));
            lua_replace(state, firstIndex + 1);
        }
    }
    chargeOrStop(
        state,
        rangeSize(integerArgument(state, firstIndex, 1), integerArgument(state, firstIndex + 1, 0)),
        lua_tostring(state, lua_upvalueindex(3)));
    return callOriginal(state);
}

int boundedMove(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    luaL_checkinteger(state, 2);
    luaL_checkinteger(state, 3);
    luaL_checkinteger(state, 4);
    chargeOrStop(state, rangeSize(integerArgument(state, 2, 1), integerArgument(state, 3, 0)),
                 "table.move");
    return callOriginal(state);
}

// table.insert and table.remove shift the elements from a place given as argument 2 to the
// end; at the end (no place given) there is nothing to shift. Upvalue 3 is the argument
// count that gives a place.
int boundedShift(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    double shifted = 1;
    if (lua_gettop(state) >= lua_tointeger(state, lua_upvalueindex(3))) {
        shifted = std::max(tableLength(state, 1) - integerArgument(state, 2, 1) + 1, 1.0);
    }
    chargeOrStop(state, shifted, lua_tostring(state, lua_upvalueindex(2)));
    return callOriginal(state);
}

int boundedSort(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const double length = tableLength(state, 1);
    chargeOrStop(state, length * std::log2(length + 2), "table.sort");
    return callOriginal(state);
}

// string.byte and utf8.codepoint push one value per byte of their range.
int boundedByteRange(lua_State* state) {
    luaL_checkstring(state, 1);
    const std::string_view text = stringArgument(state, 1);
    chargeOrStop(state, byteRange(state, text, 2, 1), lua_tostring(state, lua_upvalueindex(2)));
    return callOriginal(state);
}

// utf8.len and utf8.offset walk their text, and so may tonumber.
void chargeScan(lua_State* state) {
    const double length = static_cast<double>(stringArgument(state, 1).size());
    chargeOrStop(state, length / LuaBytesPerInstruction, lua_tostring(state, lua_upvalueindex(2)));
}

int boundedTextScan(lua_State* state) {
    luaL_checkstring(state, 1);
    chargeScan(state);
    return callOriginal(state);
}

int boundedToNumber(lua_State* state) {
    luaL_checkany(state, 1);
    chargeScan(state);
    return callOriginal(state);
}

// Counting memory is harmless, a collection is charged for the memory it walks, and the
// collector's settings belong to the host.
int boundedCollectGarbage(lua_State* state) {
    const std::string_view option =
        lua_isnoneornil(state, 1) ? "collect" : stringArgument(state, 1);
    if (option == "collect" || option == "step") {
        chargeOrStop(
            state, static_cast<double>(LuaState::of(state).memoryInUse()) / LuaBytesPerInstruction,
            "collectgarbage");
    } else if (option != "count" && option != "isrunning") {
        return luaL_error(state, "collectgarbage('%s') is not available to story code",
                          lua_tostring(state, 1));
    }
    return callOriginal(state);
}

// A stop of the run is passed on, never caught.
int boundedPcall(lua_State* state) {
    luaL_checkany(state, 1);
    const int status = lua_pcall(state, lua_gettop(state) - 1, LUA_MULTRET, 0);
    if (LuaState::of(state).stopped()) {
        return LuaState::raiseStop(state);
    }
    lua_pushboolean(state, status == LUA_OK ? 1 : 0);
    lua_insert(state, 1);
    return lua_gettop(state);
}

// The message handler runs after the stack has unwound, as ordinary bounded code: run by
// Lua itself it would run inside the instruction hook when the hook raised the error, where
// nothing bounds it. Story code has no debug library, so nothing it could see is lost.
int boundedXpcall(lua_State* state) {
    luaL_checktype(state, 2, LUA_TFUNCTION);
    lua_pushvalue(state, 2);
    lua_insert(state, 1);
    lua_remove(state, 3);  // handler, function, arguments...
    const int status = lua_pcall(state, lua_gettop(state) - 2, LUA_MULTRET, 0);
    if (LuaState::of(state).stopped()) {
        return LuaState::raiseStop(state);
    }
    if (status == LUA_OK) {
        lua_pushboolean(state, 1);
        lua_replace(state, 1);
        return lua_gettop(state);
    }
    if (status == LUA_ERRRUN) {
        lua_pcall(state, 1, 1, 0);  // the handler's result, or the error it raised
        if (LuaState::of(state).stopped()) {
            return LuaState::raiseStop(state);
        }
    } else {
        lua_remove(state, 1);
    }
    lua_pushboolean(state, 0);
    lua_insert(state, -2);
    return 2;
}

// `load` for story code: text chunks only (a binary chunk can crash the interpreter), no
// reader functions, and the story's environment unless one is given.
int textOnlyLoad(lua_State* state) {
    std::size_t length = 0;
    const char* source = luaL_checklstring(state, 1, &length);
    const char* name = luaL_optstring(state, 2, "=(load)");
    const bool hasEnvironment = !lua_isnone(state, 4);
    if (luaL_loadbufferx(state, source, length, name, "t") != LUA_OK) {
        luaL_pushfail(state);
        lua_insert(state, -2);
        return 2;
    }
    if (hasEnvironment) {
        lua_pushvalue(state, 4);
    } else {
        LuaState::of(state).pushEnvironment();
    }
    if (lua_setupvalue(state, -2, 1) == nullptr) {
        lua_pop(state, 1);
    }
    return 1;
}

// Finalizers run inside the collector with hooks off, so a looping one would escape every
// bound; story code gets setmetatable without them.
int setmetatableWithoutFinalizer(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    if (lua_type(state, 2) == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        const bool hasFinalizer = lua_rawget(state, 2) != LUA_TNIL;
        lua_pop(state, 1);
        if (hasFinalizer) {
            return luaL_error(state, "finalizers (__gc) are not allowed in story code");
        }
    }
    return callOriginal(state);
}

int printToLog(lua_State* state) {
    Log& log = **static_cast<Log**>(lua_touserdata(state, lua_upvalueindex(1)));
    const int count = lua_gettop(state);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            luaL_addchar(&buffer, '\t');
        }
        luaL_tolstring(state, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    log.info(std::string_view(text, length), "Lua");
    return 0;
}

// Replaces field `name` of the table at `table` by `wrapper` over the function it held,
// with `extra` more upvalues taken from the stack top.
void wrap(lua_State* state, int table, const char* name, lua_CFunction wrapper, int extra = 0) {
    lua_getfield(state, table, name);
    lua_insert(state, -1 - extra);
    lua_pushcclosure(state, wrapper, 1 + extra);
    lua_setfield(state, table, name);
}

void wrapNamed(lua_State* state, int table, const char* name, lua_CFunction wrapper,
               const char* label) {
    lua_pushstring(state, label);
    wrap(state, table, name, wrapper, 1);
}

void removeField(lua_State* state, int table, const char* name) {
    lua_pushnil(state);
    lua_setfield(state, table, name);
}

}  // namespace

void openStoryLibraries(lua_State* state, Log& log) {
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }

    lua_pushglobaltable(state);
    const int globals = lua_gettop(state);
    removeField(state, globals, "dofile");
    removeField(state, globals, "loadfile");
    lua_pushcfunction(state, textOnlyLoad);
    lua_setfield(state, globals, "load");
    wrap(state, globals, "setmetatable", setmetatableWithoutFinalizer);
    wrap(state, globals, "collectgarbage", boundedCollectGarbage);
    lua_pushcfunction(state, boundedPcall);
    lua_setfield(state, globals, "pcall");
    lua_pushcfunction(state, boundedXpcall);
    lua_setfield(state, globals, "xpcall");
    wrapNamed(state, globals, "tonumber", boundedToNumber, "tonumber");
    auto* logSlot = static_cast<Log**>(lua_newuserdatauv(state, sizeof(Log*), 0));
    *logSlot = &log;
    lua_pushcclosure(state, printToLog, 1);
    lua_setfield(state, globals, "print");

    lua_getfield(state, globals, LUA_STRLIBNAME);
    const int strings = lua_gettop(state);
    removeField(state, strings, "dump");
    wrap(state, strings, "rep", boundedRep);
    wrapNamed(state, strings, "byte", boundedByteRange, "string.byte");
    const struct {
        const char* name;
        bool anchorWorks;
        bool hasPlainFlag;
    } searches[] = {{"find", true, true},
                    {"match", true, false},
                    {"gmatch", false, false},
                    {"gsub", true, false}};
    for (const auto& search : searches) {
        lua_pushboolean(state, search.anchorWorks ? 1 : 0);
        lua_pushboolean(state, search.hasPlainFlag ? 1 : 0);
        wrap(state, strings, search.name, boundedSearch, 2);
    }

    lua_getfield(state, globals, LUA_TABLIBNAME);
    const int tables = lua_gettop(state);
    lua_pushinteger(state, 3);
    lua_pushliteral(state, "table.concat");
    wrap(state, tables, "concat", boundedRange, 2);
    lua_pushinteger(state, 2);
    lua_pushliteral(state, "table.unpack");
    wrap(state, tables, "unpack", boundedRange, 2);
    wrap(state, tables, "move", boundedMove);
    lua_pushliteral(state, "table.insert");
    lua_pushinteger(state, 3);
    wrap(state, tables, "insert", boundedShift, 2);
    lua_pushliteral(state, "table.remove");
    lua_pushinteger(state, 2);
    wrap(state, tables, "remove", boundedShift, 2);
    wrap(state, tables, "sort", boundedSort);

    lua_getfield(state, globals, LUA_UTF8LIBNAME);
    const int utf8 = lua_gettop(state);
    wrapNamed(state, utf8, "codepoint", boundedByteRange, "utf8.codepoint");
    wrapNamed(state, utf8, "len", boundedTextScan, "utf8.len");
    wrapNamed(state, utf8, "offset", boundedTextScan, "utf8.offset");
    lua_settop(state, globals - 1);
}

}  // namespace engine
