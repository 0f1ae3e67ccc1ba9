#pragma once

#include <memory>
#include <string>
#include <string_view>

struct lua_State;
struct lua_Debug;

namespace engine {

class Log;

/// How a run of story Lua ended.
enum class ScriptStatus {
    Ok,
    /// The source did not compile (a syntax error, or a binary chunk).
    CompileError,
    /// The code raised an error.
    RuntimeError,
    /// The code ran past the instruction bound and was stopped.
    InstructionLimit,
    /// A run was asked for while another was still going (from inside an alert handler).
    Busy,
};

/// What a piece of story Lua is: a condition is one expression, a script is statements.
enum class ChunkKind { Condition, Script };

/// The sandboxed Lua 5.4 state that story conditions and scripts run in.
///
/// Only the base library (without dofile and loadfile; `load` takes text only; setmetatable
/// refuses finalizers, which would run outside the instruction bound), string (without
/// dump), table, math and utf8 are there: no require, io, os, package, debug or coroutine.
/// `print` writes to the log. Every run through call() is bounded by a count of Lua
/// instructions; a run that goes past it is stopped with an error and the state stays
/// usable. C functions (a long string.rep, a costly pattern) are not counted.
///
/// The classes of this module (VariableTable, ScriptRunner) share one LuaState; it must
/// outlive them. Main thread only.
class LuaState {
public:
    static constexpr int DefaultInstructionLimit = 1'000'000;

    /// `log` receives the output of `print`; it must outlive the state.
    explicit LuaState(Log& log);
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// The raw state, for this module's classes only. The stack is left as it was found by
    /// every member function.
    lua_State* raw() const { return state_.get(); }
    Log& log() const { return log_; }

    /// Lua instructions one call() may run; values below 1 count as 1.
    void setInstructionLimit(int instructions);
    int instructionLimit() const { return instructionLimit_; }

    /// Compiles text source and pushes the resulting function; binary chunks are refused. A
    /// condition is compiled as `return <source>`. On failure pushes nothing, puts the
    /// compiler's message ("condition:1: unexpected symbol near 'then'") into `error` and
    /// returns false.
    bool compile(std::string_view source, ChunkKind kind, std::string& error);

    /// Compiles like compile() and throws the function away: a syntax check.
    bool compiles(std::string_view source, ChunkKind kind, std::string& error);

    /// Calls the function under `argumentCount` arguments on the stack, in protected mode and
    /// under the instruction bound; pops them and leaves `resultCount` results on success and
    /// nothing on failure, with the error message in `error`.
    ScriptStatus call(int argumentCount, int resultCount, std::string& error);

    /// True while call() runs.
    bool running() const { return running_; }

private:
    struct Closer {
        void operator()(lua_State* state) const;
    };
    static void instructionHook(lua_State* state, lua_Debug* debug);

    Log& log_;
    std::unique_ptr<lua_State, Closer> state_;
    int instructionLimit_ = DefaultInstructionLimit;
    bool running_ = false;
    bool limitReached_ = false;
};

}  // namespace engine
