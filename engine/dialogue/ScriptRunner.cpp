/*
 * Runs story conditions and scripts by compiling each distinct source text once, keeping the
 * resulting function in the Lua registry and calling it from there on later runs.
 * evaluateCondition() and runScript() both go through run(), which gets its code from compiled(),
 * and they differ in the cache, the chunk kind and the number of results. Calls in the other
 * direction enter through showAlert(), which finds the runner through a userdata shared with the
 * registry and passes the text to deliverAlert(). The destructor clears that userdata before it
 * releases the cached functions.
 */
#include "engine/dialogue/ScriptRunner.h"

#include <exception>

#include <fmt/format.h>
#include <lua.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* LogContext = "Dialogue";

std::string placed(std::string_view where, std::string_view error) {
    return where.empty() ? std::string(error) : fmt::format("{}: {}", where, error);
}

}  // namespace

ScriptRunner::ScriptRunner(LuaState& lua) : lua_(lua) {
    lua_State* L = lua_.raw();
    // A script may keep ShowAlert in a global of its own; the userdata lets the function
    // learn that its runner is gone instead of using a dangling pointer.
    auto* slot = static_cast<ScriptRunner**>(lua_newuserdatauv(L, sizeof(ScriptRunner*), 0));
    *slot = this;
    // The userdata is duplicated because two owners each consume one copy: luaL_ref pops the first
    // for the registry, lua_pushcclosure takes the second as upvalue 1 of the function.
    lua_pushvalue(L, -1);
    selfRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcclosure(L, showAlert, 1);
    lua_pushglobaltable(L);
    // setfield expects the value on top and the table below it, so the stack goes from [function,
    // globals] to [globals, function]. The final pop then leaves it as it was found.
    lua_insert(L, -2);
    lua_setfield(L, -2, "ShowAlert");
    lua_pop(L, 1);
}

ScriptRunner::~ScriptRunner() {
    lua_State* L = lua_.raw();
    lua_rawgeti(L, LUA_REGISTRYINDEX, selfRef_);
    *static_cast<ScriptRunner**>(lua_touserdata(L, -1)) = nullptr;
    lua_pop(L, 1);
    luaL_unref(L, LUA_REGISTRYINDEX, selfRef_);
    for (Cache* cache : {&conditions_, &scripts_}) {
        for (auto& [source, compiled] : *cache) {
            // Entries that failed to compile hold LUA_NOREF, which luaL_unref ignores.
            luaL_unref(L, LUA_REGISTRYINDEX, compiled.function);
        }
    }
}

int ScriptRunner::showAlert(lua_State* state) {
    ScriptRunner* self = *static_cast<ScriptRunner**>(lua_touserdata(state, lua_upvalueindex(1)));
    std::size_t length = 0;
    // Raises a Lua error unless the argument is a string or a number. The text belongs to Lua and
    // stays valid while the argument is on this call's stack.
    const char* text = luaL_checklstring(state, 1, &length);
    if (self == nullptr) {
        return luaL_error(state, "ShowAlert: the dialogue runtime is gone");
    }
    // Lua leaves this function with longjmp, so no C++ object may be alive when it raises:
    // the message is copied onto the Lua stack inside the handler and raised after it.
    bool failed = false;
    try {
        const LuaState::HostWork hostWork(self->lua_);
        self->deliverAlert(std::string_view(text, length));
    } catch (const std::exception& exception) {
        lua_pushfstring(state, "ShowAlert: %s", exception.what());
        failed = true;
    } catch (...) {
        lua_pushliteral(state, "ShowAlert: the alert handler failed");
        failed = true;
    }
    if (failed) {
        return lua_error(state);
    }
    return 0;
}

void ScriptRunner::deliverAlert(std::string_view text) {
    if (alertHandler_) {
        alertHandler_(text);
    } else {
        lua_.log().warning(fmt::format("ShowAlert(\"{}\") with no alert handler", text),
                           LogContext);
    }
}

// Failed compilations are cached too, so a broken source is not compiled again and reports the
// same error on each run. The returned reference survives later insertions, since an unordered_map
// does not move its elements when it rehashes.
const ScriptRunner::Compiled& ScriptRunner::compiled(Cache& cache, std::string_view source,
                                                     ChunkKind kind) {
    auto found = cache.find(source);
    if (found != cache.end()) {
        return found->second;
    }
    Compiled entry{LUA_NOREF, {}};
    if (lua_.compile(source, kind, entry.compileError)) {
        entry.function = luaL_ref(lua_.raw(), LUA_REGISTRYINDEX);
    }
    return cache.emplace(std::string(source), std::move(entry)).first->second;
}

ScriptStatus ScriptRunner::run(Cache& cache, std::string_view source, ChunkKind kind,
                               int resultCount, std::string& error) {
    const Compiled& code = compiled(cache, source, kind);
    if (code.function == LUA_NOREF) {
        error = code.compileError;
        return ScriptStatus::CompileError;
    }
    lua_rawgeti(lua_.raw(), LUA_REGISTRYINDEX, code.function);
    return lua_.call(0, resultCount, error);
}

bool ScriptRunner::evaluateCondition(std::string_view condition, std::string_view where) {
    if (condition.empty()) {
        return true;
    }
    std::string error;
    const ScriptStatus status = run(conditions_, condition, ChunkKind::Condition, 1, error);
    if (status != ScriptStatus::Ok) {
        lua_.log().error(
            fmt::format("Condition failed and counts as false: {}", placed(where, error)),
            LogContext);
        return false;
    }
    // Lua truth applies: only nil and false fail, so a condition whose value is 0 or an empty
    // string holds. The result must be popped, or each successful evaluation would leave one more
    // value on the stack.
    const bool holds = lua_toboolean(lua_.raw(), -1) != 0;
    lua_pop(lua_.raw(), 1);
    return holds;
}

ScriptStatus ScriptRunner::runScript(std::string_view script, std::string_view where) {
    if (script.empty()) {
        return ScriptStatus::Ok;
    }
    std::string error;
    const ScriptStatus status = run(scripts_, script, ChunkKind::Script, 0, error);
    // A script stopped by a limit is logged in different words from one that did not compile,
    // raised an error or was refused.
    if (status == ScriptStatus::InstructionLimit || status == ScriptStatus::MemoryLimit) {
        lua_.log().error(fmt::format("Script stopped: {}", placed(where, error)), LogContext);
    } else if (status != ScriptStatus::Ok) {
        lua_.log().error(fmt::format("Script failed: {}", placed(where, error)), LogContext);
    }
    return status;
}

}  // namespace engine
