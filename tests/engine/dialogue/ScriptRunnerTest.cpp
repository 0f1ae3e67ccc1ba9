/*
 * Tests running the story's Lua text inside a restricted state. Scripts report a status, while
 * conditions give a bool and turn any failure into false plus a logged error. Both share one
 * LuaState with the VariableTable, so a value set from C++ is visible to Lua and the other way
 * round. An instruction limit stops endless loops, and after a stop the same state must go on
 * working.
 */
#include "engine/dialogue/ScriptRunner.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class ScriptRunnerTest : public ::testing::Test {
protected:
    // A low limit makes the endless loops in these tests end quickly. The same number appears in
    // the message checked below.
    ScriptRunnerTest() { lua.setInstructionLimit(100'000); }

    Log log;
    // The state uses the log, and both the variable table and the runner use the state, so the
    // declaration order has to stay as it is.
    LuaState lua{log};
    VariableTable variables{lua};
    ScriptRunner scripts{lua};
};

TEST_F(ScriptRunnerTest, DangerousLibrariesAreAbsent) {
    const char* absent[] = {"io",     "os",       "require",   "package",    "debug",
                            "dofile", "loadfile", "coroutine", "string.dump"};
    for (const char* name : absent) {
        // Each name is put into a Lua comparison, for example "io == nil". A dotted name such as
        // string.dump looks up a field of a table that does exist.
        EXPECT_TRUE(scripts.evaluateCondition(std::string(name) + " == nil")) << name;
    }
    const char* present[] = {"string.format", "table.concat", "math.floor", "utf8.char", "pcall"};
    for (const char* name : present) {
        EXPECT_TRUE(scripts.evaluateCondition(std::string(name) + " ~= nil")) << name;
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(ScriptRunnerTest, SandboxEscapesFail) {
    // os is nil in this state, so indexing it raises an ordinary Lua error when the script runs.
    EXPECT_EQ(scripts.runScript(R"(os.execute("echo unsafe"))"), ScriptStatus::RuntimeError);
    EXPECT_EQ(scripts.runScript(R"(require("io"))"), ScriptStatus::RuntimeError);
    // load takes text only: a binary chunk is refused, text still works.
    EXPECT_EQ(scripts.runScript(R"(
        local f, err = load("\27Lua\84\0\25\147\13\10\26\10")
        assert(f == nil and err:find("binary"), "binary chunk loaded")
        Variable["loaded"] = load("return 4")())"),
              ScriptStatus::Ok);
    EXPECT_EQ(variables.getNumber("loaded"), 4);
    // A finalizer would be run by the garbage collector and not by the script itself, so
    // setmetatable refuses a __gc field with an error.
    EXPECT_EQ(scripts.runScript("setmetatable({}, {__gc = function() while true do end end})"),
              ScriptStatus::RuntimeError);
    EXPECT_TRUE(log.contains(LogLevel::Error, "finalizers"));
}

TEST_F(ScriptRunnerTest, RunawayScriptIsStoppedAndTheStateStaysUsable) {
    EXPECT_EQ(scripts.runScript("while true do end", "conversation 'Ana' entry 3"),
              ScriptStatus::InstructionLimit);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Script stopped: conversation 'Ana' entry 3: stopped after 100000"));
    // Catching the stop does not help a script keep running.
    EXPECT_EQ(scripts.runScript("while true do pcall(function() while true do end end) end"),
              ScriptStatus::InstructionLimit);
    // A condition that hits the limit counts as false, like any other failing condition.
    EXPECT_FALSE(scripts.evaluateCondition("(function() while true do end end)()"));

    // The instruction count starts anew with each run, so a stopped script uses up nothing of the
    // next one's allowance.
    EXPECT_EQ(scripts.runScript(R"(Variable["after"] = 1)"), ScriptStatus::Ok);
    EXPECT_EQ(variables.getNumber("after"), 1);
    EXPECT_TRUE(scripts.evaluateCondition("Variable['after'] == 1"));
}

TEST_F(ScriptRunnerTest, ConditionsHoldFailOrErrorToFalse) {
    variables.setNumber("Chapter", 3);
    variables.setBoolean("MF.Ana", true);
    // logsError separates a condition that is simply false from one that failed, since both return
    // false. An unset variable reads as nil and is quietly false, but comparing nil with a number
    // is an error.
    struct Case {
        const char* condition;
        bool holds;
        bool logsError;
    } cases[] = {
        {"", true, false},
        {"Variable[\"Chapter\"] >= 2 and Variable[\"MF.Ana\"]", true, false},
        {"Variable[\"Chapter\"] > 5", false, false},
        {"Variable[\"Unset\"]", false, false},
        {"0", true, false},  // Lua truth: only nil and false are false
        {"Variable[\"Unset\"] > 1", false, true},
        {"error('broken')", false, true},
        {"Variable[\"Chapter\"] ==", false, true},
    };
    for (const Case& c : cases) {
        // Without clearing, an error logged by one case would still be found when the next case is
        // checked.
        log.clear();
        EXPECT_EQ(scripts.evaluateCondition(c.condition, "entry 1"), c.holds) << c.condition;
        EXPECT_EQ(log.contains(LogLevel::Error, "Condition failed and counts as false: entry 1: "),
                  c.logsError)
            << c.condition;
    }
}

TEST_F(ScriptRunnerTest, ConditionsAreCompiledOnce) {
    for (int i = 0; i < 3; ++i) {
        scripts.evaluateCondition("Variable[\"a\"] == nil");
        scripts.runScript("Variable[\"a\"] = nil");
    }
    // Six calls use two distinct texts, so two compiled chunks remain; repeated text is taken from
    // the cache.
    EXPECT_EQ(scripts.compiledCount(), 2u);
}

TEST_F(ScriptRunnerTest, ShowAlertCallsTheHostHandler) {
    std::vector<std::string> alerts;
    scripts.setAlertHandler([&](std::string_view text) { alerts.emplace_back(text); });
    // The number 3 reaches the handler as the text "3", following Lua's usual conversion.
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("ZuRoze: Ana posted"); ShowAlert(3))"),
              ScriptStatus::Ok);
    EXPECT_THAT(alerts, ElementsAre("ZuRoze: Ana posted", "3"));

    // The argument is required; leaving it out is an error in the script and not an empty alert.
    EXPECT_EQ(scripts.runScript("ShowAlert()"), ScriptStatus::RuntimeError);
    // A C++ exception from the handler must not pass through Lua. It comes back as a runtime
    // error, and its message is kept in the log.
    scripts.setAlertHandler([](std::string_view) { throw std::runtime_error("banner missing"); });
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("x"))"), ScriptStatus::RuntimeError);
    EXPECT_TRUE(log.contains(LogLevel::Error, "ShowAlert: banner missing"));

    // A handler that runs story code gets a clear refusal, not a tangled state.
    ScriptStatus nested = ScriptStatus::Ok;
    scripts.setAlertHandler([&](std::string_view) { nested = scripts.runScript("x = 1"); });
    // Only the inner call is refused. The outer script is not disturbed and ends with Ok.
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("x"))"), ScriptStatus::Ok);
    EXPECT_EQ(nested, ScriptStatus::Busy);
}

TEST_F(ScriptRunnerTest, PrintWritesToTheLog) {
    EXPECT_EQ(scripts.runScript("print('chapter', 2)"), ScriptStatus::Ok);
    // As in standard Lua, print joins its arguments with a tab, so the number 2 follows "chapter"
    // after one.
    EXPECT_TRUE(log.contains(LogLevel::Info, "chapter\t2"));
}

}  // namespace
}  // namespace engine
