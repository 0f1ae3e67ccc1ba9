#pragma once

#include <chrono>
#include <cstddef>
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
    /// The code went past the bound on its work (instructions, the work of library functions,
    /// or its time) and was stopped.
    InstructionLimit,
    /// The code went past the memory limit and was stopped.
    MemoryLimit,
    /// A run was asked for while another was still going (from inside an alert handler).
    Busy,
};

/// What a piece of story Lua is: a condition is one expression, a script is statements.
enum class ChunkKind { Condition, Script };

/// The sandboxed Lua 5.4 state that story conditions and scripts run in.
///
/// Only the base library (without dofile and loadfile; `load` takes text only; setmetatable
/// refuses finalizers, which would run outside every bound; collectgarbage only counts and
/// collects), string (without dump), table, math and utf8 are there: no require, io, os,
/// package, debug or coroutine. `print` writes to the log.
///
/// Every run through call() is bounded, and a run that goes past a bound is stopped with an
/// error that no pcall, xpcall, message handler or to-be-closed variable of the script can
/// catch: from then on every further instruction fails again, so the run ends. The bounds:
/// - work: a count of Lua instructions, to which the library functions whose work does not
///   show as instructions (string.rep, the pattern functions, table.concat/move/insert/
///   remove/sort/unpack, string.byte, tonumber, the utf8 scanners) and every byte allocated
///   add their share first; a call whose share does not fit is not made;
/// - memory: the whole state may not grow past the memory limit while story code runs;
/// - time: a backstop of real time, for work that none of the above sees.
///
/// Every run sees the same clean built-ins: the library tables are read-only views
/// (`string.upper = nil` fails), the string metatable cannot be reached (`getmetatable("")`
/// gives a read-only view), and the globals a run sets (`x = 1`, even `string = nil`) are
/// its own and gone at the next run. The host's globals (`Variable`, `ShowAlert`) are
/// built-ins too.
///
/// The classes of this module (VariableTable, ScriptRunner) share one LuaState; it must
/// outlive them. Main thread only.
class LuaState {
public:
    static constexpr int DefaultInstructionLimit = 1'000'000;
    static constexpr std::size_t DefaultMemoryLimit = std::size_t{64} << 20;
    static constexpr std::chrono::milliseconds DefaultTimeLimit{250};

    /// `log` receives the output of `print`; it must outlive the state.
    explicit LuaState(Log& log);
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// The raw state, for this module's classes only. The stack is left as it was found by
    /// every member function. Globals the host sets through the global table are built-ins.
    lua_State* raw() const { return state_.get(); }
    Log& log() const { return log_; }

    /// Lua instructions one call() may run; values below 1 count as 1.
    void setInstructionLimit(int instructions);
    int instructionLimit() const { return instructionLimit_; }
    /// Bytes the whole state may hold while story code runs (the host is never refused).
    void setMemoryLimit(std::size_t bytes) { memoryLimit_ = bytes; }
    std::size_t memoryLimit() const { return memoryLimit_; }
    /// Bytes the state holds now.
    std::size_t memoryInUse() const { return memoryInUse_; }
    /// Real time one call() may take; it is checked every thousand instructions.
    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

    /// Compiles text source and pushes the resulting function; binary chunks are refused. A
    /// condition is compiled as `return <source>`. On failure pushes nothing, puts the
    /// compiler's message ("condition:1: unexpected symbol near 'then'") into `error` and
    /// returns false.
    bool compile(std::string_view source, ChunkKind kind, std::string& error);

    /// Compiles like compile() and throws the function away: a syntax check.
    bool compiles(std::string_view source, ChunkKind kind, std::string& error);

    /// Calls the function compiled by compile() under `argumentCount` arguments on the stack,
    /// in protected mode, under the bounds and in a clean environment; pops them and leaves
    /// `resultCount` results on success and nothing on failure, with the error message in
    /// `error` ("stopped after 1000000 instructions" for a stop).
    ScriptStatus call(int argumentCount, int resultCount, std::string& error);

    /// True while call() runs.
    bool running() const { return running_; }

    /// While one lives, work on the state is the host's (an alert handler that sets
    /// variables): it is neither charged nor refused, since a refusal would raise a Lua error
    /// through the host's C++ frames.
    class HostWork {
    public:
        explicit HostWork(LuaState& lua) : lua_(lua) { ++lua_.hostWork_; }
        ~HostWork() { --lua_.hostWork_; }
        HostWork(const HostWork&) = delete;
        HostWork& operator=(const HostWork&) = delete;

    private:
        LuaState& lua_;
    };

    // For the library functions of this module (engine/dialogue/LuaLibraries.h).

    /// The LuaState that owns `state`.
    static LuaState& of(lua_State* state);
    /// Adds `instructions` of work done by library function `what` to the run's count; false
    /// when that goes past the bound, which stops the run (raise it with raiseStop()).
    /// Outside call(), and for HostWork, everything is allowed.
    bool charge(double instructions, const char* what);
    /// True once the current run has been stopped.
    bool stopped() const { return stop_ != Stop::None; }
    /// Raises the stop of the current run as a Lua error; does not return.
    static int raiseStop(lua_State* state);
    /// Pushes the table that story code sees as its globals.
    void pushEnvironment() const;
    /// Tells that story code may have written into that table, which is then emptied after
    /// the run.
    void noteEnvironmentChange() { environmentChanged_ = true; }

private:
    struct Closer {
        void operator()(lua_State* state) const;
    };
    enum class Stop { None, Work, Memory, Time };

    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static void instructionHook(lua_State* state, lua_Debug* debug);
    /// False when a growth of the state by `bytes` is refused.
    bool admitGrowth(std::size_t bytes);
    /// Records the first reason the run stops, and makes every later instruction fail.
    void stop(Stop reason, std::string message);
    void buildEnvironment();
    void cleanEnvironment();

    Log& log_;
    int instructionLimit_ = DefaultInstructionLimit;
    std::size_t memoryLimit_ = DefaultMemoryLimit;
    std::size_t memoryInUse_ = 0;
    std::chrono::milliseconds timeLimit_ = DefaultTimeLimit;
    int environmentRef_ = 0;
    bool environmentChanged_ = false;
    int hookStep_ = 1;
    bool running_ = false;
    int hostWork_ = 0;
    double work_ = 0;
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point started_;
    Stop stop_ = Stop::None;
    std::string stopMessage_;
    // Last, so that everything the allocator uses is there before the state and after it.
    std::unique_ptr<lua_State, Closer> state_;
};

/// Removes every field of the table at `table` without running Lua code; for this module.
void clearLuaTable(lua_State* state, int table);

}  // namespace engine
