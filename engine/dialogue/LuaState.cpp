/*
 * Runs story code in a Lua interpreter with a reduced set of libraries and a count hook on each
 * call. The constructor opens the libraries and replaces or removes some globals. compile() leaves
 * a function on the Lua stack, and call() runs the function and arguments found on top of it.
 * Failures come back as an error text, with the failed chunk or error value popped.
 */
#include "engine/dialogue/LuaState.h"

#include <lua.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* ConditionPrefix = "return ";

// `load` for story code: text chunks only (a binary chunk can crash the interpreter), and
// no reader functions.
int textOnlyLoad(lua_State* state) {
    std::size_t length = 0;
    const char* source = luaL_checklstring(state, 1, &length);
    const char* name = luaL_optstring(state, 2, "=(load)");
    // An explicit nil in fourth place still counts as an environment; only an absent argument
    // keeps the globals.
    const bool hasEnvironment = !lua_isnone(state, 4);
    if (luaL_loadbufferx(state, source, length, name, "t") != LUA_OK) {
        // Failure is returned and not raised: the message is on top of the stack, so the fail
        // value is moved beneath it.
        luaL_pushfail(state);
        lua_insert(state, -2);
        return 2;
    }
    if (hasEnvironment) {
        lua_pushvalue(state, 4);
        // The first upvalue of a loaded chunk is its _ENV. When there is no such upvalue, the
        // value stays on the stack and has to be popped.
        if (lua_setupvalue(state, -2, 1) == nullptr) {
            lua_pop(state, 1);
        }
    }
    return 1;
}

// Finalizers run inside the collector with hooks off, so a looping one would escape the
// instruction bound; story code gets setmetatable without them.
int setmetatableWithoutFinalizer(lua_State* state) {
    if (lua_type(state, 2) == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        const bool hasFinalizer = lua_rawget(state, 2) != LUA_TNIL;
        lua_pop(state, 1);
        if (hasFinalizer) {
            return luaL_error(state, "finalizers (__gc) are not allowed in story code");
        }
    }
    // The upvalue is the original setmetatable. It goes below the arguments, so two arguments make
    // a top of 3 and a call with 2.
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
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
        // This pushes one string, honouring __tostring, and luaL_addvalue takes it off again. The
        // arguments lie below the buffer's own stack use, so index i stays valid.
        luaL_tolstring(state, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    log.info(std::string_view(text, length), "Lua");
    return 0;
}

void removeField(lua_State* state, int table, const char* name) {
    lua_pushnil(state);
    lua_setfield(state, table, name);
}

}  // namespace

void LuaState::Closer::operator()(lua_State* state) const {
    lua_close(state);
}

LuaState::LuaState(Log& log) : log_(log), state_(luaL_newstate()) {
    // The extra space gets a pointer back to this object for instructionHook, so the object must
    // keep its address while the state lives.
    lua_State* L = state_.get();
    *static_cast<LuaState**>(lua_getextraspace(L)) = this;

    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8}};
    for (const luaL_Reg& library : libraries) {
        // The last argument also makes the library a global; the copy left on the stack is popped.
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }

    lua_pushglobaltable(L);
    const int globals = lua_gettop(L);
    removeField(L, globals, "dofile");
    removeField(L, globals, "loadfile");
    lua_pushcfunction(L, textOnlyLoad);
    lua_setfield(L, globals, "load");
    // The original function is fetched before the global is overwritten and becomes the
    // replacement's upvalue.
    lua_getfield(L, globals, "setmetatable");
    lua_pushcclosure(L, setmetatableWithoutFinalizer, 1);
    lua_setfield(L, globals, "setmetatable");
    // Lua owns this slot, but it only points to the log, which must therefore outlive the state.
    auto* logSlot = static_cast<Log**>(lua_newuserdatauv(L, sizeof(Log*), 0));
    *logSlot = &log_;
    lua_pushcclosure(L, printToLog, 1);
    lua_setfield(L, globals, "print");
    lua_getfield(L, globals, LUA_STRLIBNAME);
    removeField(L, lua_gettop(L), "dump");
    lua_settop(L, 0);
}

LuaState::~LuaState() = default;

void LuaState::setInstructionLimit(int instructions) {
    // The value becomes the hook's count, so it is kept at 1 or more.
    instructionLimit_ = instructions < 1 ? 1 : instructions;
}

bool LuaState::compile(std::string_view source, ChunkKind kind, std::string& error) {
    lua_State* L = state_.get();
    std::string chunk;
    const char* name = "=script";
    if (kind == ChunkKind::Condition) {
        chunk.reserve(source.size() + 8);
        // A condition is an expression, so `x > 1` is compiled as `return x > 1`. `source` then
        // points into `chunk`, which must live until the load is done.
        chunk.append(ConditionPrefix).append(source);
        source = chunk;
        name = "=condition";
    }
    if (luaL_loadbufferx(L, source.data(), source.size(), name, "t") == LUA_OK) {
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
    // A nested run would clear limitReached_, restart the outer run's count and switch its hook
    // off on return. The function and its arguments are popped even so: with 2 arguments, 3 values
    // go.
    if (running_) {
        lua_pop(L, argumentCount + 1);
        error = "story code cannot be run from inside a running script";
        return ScriptStatus::Busy;
    }
    running_ = true;
    limitReached_ = false;
    // Setting the hook also restarts its count, so every call gets the whole budget.
    lua_sethook(L, instructionHook, LUA_MASKCOUNT, instructionLimit_);
    const int status = lua_pcall(L, argumentCount, resultCount, 0);
    lua_sethook(L, nullptr, 0, 0);
    running_ = false;
    if (status == LUA_OK) {
        return ScriptStatus::Ok;
    }
    // Other error values have no direct text: `error({})` gives "error object is a table value".
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* message = lua_tolstring(L, -1, &length);
        error.assign(message, length);
    } else {
        error = std::string("error object is a ") + luaL_typename(L, -1) + " value";
    }
    lua_pop(L, 1);
    // The flag decides, not the message, because a script can catch the stop and fail with another
    // error.
    return limitReached_ ? ScriptStatus::InstructionLimit : ScriptStatus::RuntimeError;
}

void LuaState::instructionHook(lua_State* state, lua_Debug*) {
    LuaState* self = *static_cast<LuaState**>(lua_getextraspace(state));
    self->limitReached_ = true;
    // From now on every instruction fails, so a script cannot swallow the stop with pcall
    // and go on.
    lua_sethook(state, instructionHook, LUA_MASKCOUNT, 1);
    // This does not return. Later stops in the same run still report the configured limit, not the
    // count of 1 set above.
    luaL_error(state, "stopped after %d instructions", self->instructionLimit_);
}

}  // namespace engine
