// Cost of one evaluation of a cached story condition, the check the conversation runner
// makes for every link it follows.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaState.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/VariableTable.h"

namespace {

// Setup happens before the loop, so the time is for evaluation alone. Chapter 3 and MF.Ana true
// satisfy both halves of the condition, and Lua has to look at the second half because the first
// one holds.
void BM_ConditionEvaluation(benchmark::State& state) {
    engine::Log log;
    engine::LuaState lua(log);
    engine::VariableTable variables(lua);
    engine::ScriptRunner scripts(lua);
    variables.setNumber("Chapter", 3);
    variables.setBoolean("MF.Ana", true);
    const std::string condition = R"(Variable["Chapter"] >= 2 and Variable["MF.Ana"] == true)";
    // One evaluation outside the loop keeps the first meeting with this text out of the timing.
    bool holds = scripts.evaluateCondition(condition);
    for (auto _ : state) {
        holds = scripts.evaluateCondition(condition);
        benchmark::DoNotOptimize(holds);
    }
    // Only the last result is checked.
    if (!holds) {
        state.SkipWithError("condition did not hold");
    }
}
BENCHMARK(BM_ConditionEvaluation);

void BM_VariableReadAsBoolean(benchmark::State& state) {
    engine::Log log;
    engine::LuaState lua(log);
    engine::VariableTable variables(lua);
    // The name holds dots, a space and hyphens, so it could not be a plain Lua identifier.
    variables.setBoolean("MF.Liked.26-07-22 Post01", true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(variables.getBoolean("MF.Liked.26-07-22 Post01"));
    }
}
BENCHMARK(BM_VariableReadAsBoolean);

}  // namespace
