#pragma once

struct lua_State;

namespace engine {

class Log;

/// Bytes that story code may allocate or scan for the cost of one Lua instruction: about
/// what writing them into fresh memory costs.
inline constexpr double LuaBytesPerInstruction = 16;

/// Opens into the global table of `state` (owned by a LuaState) the libraries that story code
/// may use, as LuaState.h lists them. Library functions whose work does not show as Lua
/// instructions first charge it to the LuaState's bound, and pcall and xpcall pass a stop of
/// the run on instead of catching it. `print` writes to `log`, which must outlive the state.
void openStoryLibraries(lua_State* state, Log& log);

}  // namespace engine
