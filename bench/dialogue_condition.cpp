// Cost of one evaluation of a cached story condition, the check the conversation runner
// makes for every link it follows.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaState.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/VariableTable.h"

namespace {

void BM_ConditionEvaluation(benchmark::State& state) {
    engine::Log log;
    engine::LuaState lua(log);
    engine::VariableTable variables(lua);
    engine::ScriptRunner scripts(lua);
    variables.setNumber("Chapter", 3);
    variables.setBoolean("MF.Ana", true);
    const std::string condition = R"(Variable["Chapter"] >= 2 and Variable["MF.Ana"] == true)";
    // The first evaluation runs before the timed loop, so any one-time cost of a new condition
    // stays out of the figure.
    bool holds = scripts.evaluateCondition(condition);
    for (auto _ : state) {
        holds = scripts.evaluateCondition(condition);
        benchmark::DoNotOptimize(holds);
    }
    // Chapter 3 passes >= 2, so the `and` goes on to read MF.Ana, which is true. A false result
    // would mean the loop timed something other than both comparisons; only the last result is
    // checked.
    if (!holds) {
        state.SkipWithError("condition did not hold");
    }
}
BENCHMARK(BM_ConditionEvaluation);

void BM_VariableReadAsBoolean(benchmark::State& state) {
    engine::Log log;
    engine::LuaState lua(log);
    engine::VariableTable variables(lua);
    variables.setBoolean("MF.Liked.26-07-22 Post01", true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(variables.getBoolean("MF.Liked.26-07-22 Post01"));
    }
}
BENCHMARK(BM_VariableReadAsBoolean);

// How long a hostile script keeps the game from its frame before it is stopped, at the
// default bounds.
void BM_HostileScriptStop(benchmark::State& state) {
    // Each script runs on in its own way: a loop whose error handler loops too, a string that
    // doubles each round, and two single library calls with their long work inside the call, not
    // in Lua code.
    static const char* const Scripts[] = {
        "xpcall(function() while true do end end, function() while true do end end)",
        "local s = 'x' while true do s = s .. s end",
        "table.move({}, 1, 2^40, 1, {})",
        "string.find(string.rep('a', 100000), '.-.-.-.-b')",
    };
    const char* script = Scripts[state.range(0)];
    engine::Log log;
    log.setCapture(false);
    engine::LuaState lua(log);
    engine::ScriptRunner scripts(lua);
    for (auto _ : state) {
        // Ok means the script ran to its end. SkipWithError does not leave the loop by itself,
        // hence the break.
        if (scripts.runScript(script) == engine::ScriptStatus::Ok) {
            state.SkipWithError("the script was not stopped");
            break;
        }
    }
    state.SetLabel(script);
}
// The range is the index into Scripts, both ends included, so it must grow with the array.
BENCHMARK(BM_HostileScriptStop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
