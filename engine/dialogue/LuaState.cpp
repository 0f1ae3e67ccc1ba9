#include "engine/dialogue/LuaState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>
#include <lua.hpp>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaLibraries.h"

namespace engine {
namespace {

// Chunks read their _ENV once into a local, so that code assigning _ENV (even from a nested
// function) changes that run's local and not the environment of the chunk's later runs.
// Conditions, run for every link followed, mostly read `Variable`: a local spares each read
// the walk through the environment to the built-ins.
constexpr std::string_view ScriptPrefix = "local _ENV = _ENV; ";
constexpr std::string_view ConditionPrefix =
    "local _ENV = _ENV; local Variable = Variable; return ";
// Instructions between two visits of the hook, which counts them and looks at the clock.
constexpr int HookStep = 1000;
// Once a run is stopped it runs no instruction more, but raising the stop through its
// protected calls still allocates: near the limit every refusal would cost a full collection.
constexpr std::size_t StoppedAllowance = std::size_t{1} << 20;
constexpr const char* ReadOnlyMessage = "the built-in tables are read-only";

// Lua calls this, and then aborts, for an error outside every protected call: the host ran
// out of memory while working on the state.
int reportPanic(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    std::fprintf(stderr, "Lua: unprotected error: %s\n", message != nullptr ? message : "?");
    return 0;
}

int refuseWrite(lua_State* state) {
    return luaL_error(state, ReadOnlyMessage);
}

// __pairs of a read-only view walks the table it shows without handing that table out.
int viewNext(lua_State* state) {
    lua_settop(state, 2);
    if (lua_next(state, lua_upvalueindex(1)) != 0) {
        return 2;
    }
    return 0;
}

int viewPairs(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushcclosure(state, viewNext, 1);
    lua_pushvalue(state, 1);
    lua_pushnil(state);
    return 3;
}

// rawset would write past a view's __newindex; upvalue 1 is the set of views.
int rawsetOutsideBuiltins(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    luaL_checkany(state, 2);
    luaL_checkany(state, 3);
    lua_settop(state, 3);
    lua_pushvalue(state, 1);
    if (lua_rawget(state, lua_upvalueindex(1)) != LUA_TNIL) {
        return luaL_error(state, ReadOnlyMessage);
    }
    lua_pop(state, 1);
    LuaState::of(state).noteEnvironmentChange();
    lua_rawset(state, 1);
    return 1;
}

// Every global a run sets comes here first, as the environment starts each run empty.
int setGlobal(lua_State* state) {
    LuaState::of(state).noteEnvironmentChange();
    lua_rawset(state, 1);
    return 0;
}

// Pushes an empty table that reads through to the table at `source`, whose new fields go to
// `newField`, and whose metatable story code can neither get nor change. A walkable one
// walks `source` in pairs().
void pushReadingThrough(lua_State* state, int source, lua_CFunction newField, bool walkable) {
    source = lua_absindex(state, source);
    lua_newtable(state);
    lua_createtable(state, 0, 4);
    lua_pushvalue(state, source);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, newField);
    lua_setfield(state, -2, "__newindex");
    if (walkable) {
        lua_pushvalue(state, source);
        lua_pushcclosure(state, viewPairs, 1);
        lua_setfield(state, -2, "__pairs");
    }
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_setmetatable(state, -2);
}

// Pushes a read-only view of the table at `table` and adds it to the set at `views`.
void pushReadOnlyView(lua_State* state, int table, int views) {
    pushReadingThrough(state, table, refuseWrite, true);
    lua_pushvalue(state, -1);
    lua_pushboolean(state, 1);
    lua_rawset(state, views);
}

}  // namespace

void LuaState::Closer::operator()(lua_State* state) const {
    lua_close(state);
}

LuaState::LuaState(Log& log) : log_(log), state_(lua_newstate(allocate, this)) {
    lua_State* L = state_.get();
    *static_cast<LuaState**>(lua_getextraspace(L)) = this;
    lua_atpanic(L, reportPanic);
    openStoryLibraries(L, log_);
    buildEnvironment();
}

LuaState::~LuaState() = default;

LuaState& LuaState::of(lua_State* state) {
    return **static_cast<LuaState**>(lua_getextraspace(state));
}

// The global table keeps the built-ins (the host adds its own there); story code sees an
// environment of its own that reads through to them and is emptied after every run.
void LuaState::buildEnvironment() {
    lua_State* L = state_.get();
    lua_pushglobaltable(L);
    const int builtins = lua_gettop(L);
    lua_newtable(L);
    const int views = lua_gettop(L);
    for (const char* library : {LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME, LUA_UTF8LIBNAME}) {
        lua_getfield(L, builtins, library);
        pushReadOnlyView(L, -1, views);
        lua_setfield(L, builtins, library);
        lua_pop(L, 1);
    }
    // Methods of strings go on using the library itself; getmetatable("") gives a view of a
    // metatable that leads to the read-only string library.
    lua_pushliteral(L, "");
    lua_getmetatable(L, -1);
    lua_createtable(L, 0, 1);
    lua_getfield(L, builtins, LUA_STRLIBNAME);
    lua_setfield(L, -2, "__index");
    pushReadOnlyView(L, -1, views);
    lua_setfield(L, -3, "__metatable");
    lua_pop(L, 3);

    lua_pushvalue(L, views);
    lua_pushcclosure(L, rawsetOutsideBuiltins, 1);
    lua_setfield(L, builtins, "rawset");

    pushReadingThrough(L, builtins, setGlobal, false);
    lua_pushvalue(L, -1);
    lua_setfield(L, builtins, LUA_GNAME);
    environmentRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, builtins - 1);
}

void LuaState::pushEnvironment() const {
    lua_rawgeti(state_.get(), LUA_REGISTRYINDEX, environmentRef_);
}

void LuaState::cleanEnvironment() {
    environmentChanged_ = false;
    pushEnvironment();
    clearLuaTable(state_.get(), -1);
    lua_pop(state_.get(), 1);
}

void clearLuaTable(lua_State* state, int table) {
    table = lua_absindex(state, table);
    lua_pushnil(state);
    // Clearing fields that exist is allowed while walking the table.
    while (lua_next(state, table) != 0) {
        lua_pop(state, 1);
        lua_pushvalue(state, -1);
        lua_pushnil(state);
        lua_rawset(state, table);
    }
}

void LuaState::setInstructionLimit(int instructions) {
    // The value becomes the hook's count, so it is kept at 1 or more.
    instructionLimit_ = instructions < 1 ? 1 : instructions;
}

bool LuaState::compile(std::string_view source, ChunkKind kind, std::string& error) {
    lua_State* L = state_.get();
    const bool condition = kind == ChunkKind::Condition;
    const std::string_view prefix = condition ? ConditionPrefix : ScriptPrefix;
    std::string chunk;
    chunk.reserve(prefix.size() + source.size());
    chunk.append(prefix).append(source);
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), condition ? "=condition" : "=script",
                         "t") == LUA_OK) {
        pushEnvironment();
        lua_setupvalue(L, -2, 1);
        return true;
    }
    std::size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    error.assign(message != nullptr ? message : "unknown compile error", length);
    lua_pop(L, 1);
    return false;
}

bool LuaState::compiles(std::string_view source, ChunkKind kind, std::string& error) {
    if (!compile(source, kind, error)) {
        return false;
    }
    lua_pop(state_.get(), 1);
    return true;
}

ScriptStatus LuaState::call(int argumentCount, int resultCount, std::string& error) {
    lua_State* L = state_.get();
    const int base = lua_gettop(L) - argumentCount - 1;
    if (running_) {
        lua_settop(L, base);
        error = "story code cannot be run from inside a running script";
        return ScriptStatus::Busy;
    }
    running_ = true;
    work_ = 0;
    clockStarted_ = false;
    stop_ = Stop::None;
    stopMessage_.clear();
    hookStep_ = std::min(HookStep, instructionLimit_);
    // Setting the hook also restarts its count, so every call gets the whole budget.
    lua_sethook(L, instructionHook, LUA_MASKCOUNT, hookStep_);
    const int status = lua_pcall(L, argumentCount, resultCount, 0);
    lua_sethook(L, nullptr, 0, 0);
    running_ = false;
    if (environmentChanged_) {
        cleanEnvironment();
    }
    if (status == LUA_OK && stop_ == Stop::None) {
        return ScriptStatus::Ok;
    }
    if (stop_ != Stop::None) {
        error = stopMessage_;
    } else if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* message = lua_tolstring(L, -1, &length);
        error.assign(message, length);
    } else {
        error = std::string("error object is a ") + luaL_typename(L, -1) + " value";
    }
    lua_settop(L, base);
    if (stop_ == Stop::None) {
        return ScriptStatus::RuntimeError;
    }
    // What the stopped run piled up is garbage now; give it back before the next run.
    lua_gc(L, LUA_GCCOLLECT);
    return stop_ == Stop::Memory ? ScriptStatus::MemoryLimit : ScriptStatus::InstructionLimit;
}

bool LuaState::charge(double instructions, const char* what) {
    if (!running_ || hostWork_ > 0) {
        return true;
    }
    if (stop_ != Stop::None) {
        return false;
    }
    work_ += instructions;
    if (work_ < instructionLimit_) {
        return true;
    }
    stop(Stop::Work,
         what != nullptr
             ? fmt::format("stopped after {} instructions (in {})", instructionLimit_, what)
             : fmt::format("stopped after {} instructions", instructionLimit_));
    return false;
}

int LuaState::raiseStop(lua_State* state) {
    lua_pushstring(state, of(state).stopMessage_.c_str());
    return lua_error(state);
}

void LuaState::stop(Stop reason, std::string message) {
    if (stop_ == Stop::None) {
        stop_ = reason;
        stopMessage_ = std::move(message);
    }
    // From now on every instruction fails, so no handler of the script can go on.
    lua_sethook(state_.get(), instructionHook, LUA_MASKCOUNT, 1);
}

void LuaState::instructionHook(lua_State* state, lua_Debug*) {
    LuaState& self = of(state);
    if (self.stop_ == Stop::None) {
        self.work_ += self.hookStep_;
        if (self.work_ >= self.instructionLimit_) {
            self.stop(Stop::Work,
                      fmt::format("stopped after {} instructions", self.instructionLimit_));
        } else if (!self.clockStarted_) {
            self.clockStarted_ = true;
            self.started_ = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - self.started_ > self.timeLimit_) {
            self.stop(Stop::Time, fmt::format("stopped after {} ms", self.timeLimit_.count()));
        }
    }
    if (self.stop_ != Stop::None) {
        raiseStop(state);
    }
}

bool LuaState::admitGrowth(std::size_t bytes) {
    if (stop_ != Stop::None) {
        return memoryInUse_ + bytes <= memoryLimit_ + StoppedAllowance;
    }
    if (memoryInUse_ + bytes > memoryLimit_) {
        stop(Stop::Memory, fmt::format("stopped at the memory limit of {} bytes", memoryLimit_));
        return false;
    }
    return charge(static_cast<double>(bytes) / LuaBytesPerInstruction, nullptr);
}

void* LuaState::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    LuaState& owner = *static_cast<LuaState*>(self);
    const std::size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        owner.memoryInUse_ -= held;
        return nullptr;
    }
    if (newSize > held && owner.running_ && owner.hostWork_ == 0 &&
        !owner.admitGrowth(newSize - held)) {
        return nullptr;
    }
    void* resized = std::realloc(block, newSize);
    if (resized != nullptr) {
        owner.memoryInUse_ = owner.memoryInUse_ - held + newSize;
    }
    return resized;
}

}  // namespace engine
