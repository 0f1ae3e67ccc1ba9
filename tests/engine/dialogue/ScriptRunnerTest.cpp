/*
 * Checks the sandbox that story scripts and conditions run in: which built-ins they get, how a run
 * is stopped at its instruction or memory limit, and what is left afterwards. The runner and the
 * variable table work on the same LuaState, so a test can set a variable from C++ and read it in
 * Lua, or the other way round. Values in Variable outlast a run, while globals and changes to the
 * libraries do not. Outcomes are read from the returned status and from the log, which names the
 * place given by the caller.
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

// The log comes first because the Lua state writes to it, and the state comes before the table and
// the runner, which both refer to it.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // A low limit lets the endless loops end quickly and fixes the number in the log message.
    // Tests with real work raise it to the default again.
    ScriptRunnerTest() { lua.setInstructionLimit(100'000); }

    Log log;
    LuaState lua{log};
    VariableTable variables{lua};
    ScriptRunner scripts{lua};
};

TEST_F(ScriptRunnerTest, DangerousLibrariesAreAbsent) {
    const char* absent[] = {"io",     "os",       "require",   "package",    "debug",
                            "dofile", "loadfile", "coroutine", "string.dump"};
    for (const char* name : absent) {
        // Reading an undefined global gives nil without an error, so a missing library makes the
        // condition true. One that raised an error would count as false.
        EXPECT_TRUE(scripts.evaluateCondition(std::string(name) + " == nil")) << name;
    }
    const char* present[] = {"string.format", "table.concat", "math.floor", "utf8.char", "pcall"};
    for (const char* name : present) {
        EXPECT_TRUE(scripts.evaluateCondition(std::string(name) + " ~= nil")) << name;
    }
    // The lookups themselves must be clean: none of the names may have logged a failed condition.
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(ScriptRunnerTest, SandboxEscapesFail) {
    // os is nil here, so indexing it raises an ordinary error before anything could be executed.
    EXPECT_EQ(scripts.runScript(R"(os.execute("echo unsafe"))"), ScriptStatus::RuntimeError);
    EXPECT_EQ(scripts.runScript(R"(require("io"))"), ScriptStatus::RuntimeError);
    // load takes text only: a binary chunk is refused, text still works.
    EXPECT_EQ(scripts.runScript(R"(
        local f, err = load("\27Lua\84\0\25\147\13\10\26\10")
        assert(f == nil and err:find("binary"), "binary chunk loaded")
        Variable["loaded"] = load("return 4")())"),
              ScriptStatus::Ok);
    // The 4 was returned by the loaded text, which shows that the chunk was not just compiled but
    // also ran.
    EXPECT_EQ(variables.getNumber("loaded"), 4);
    EXPECT_EQ(scripts.runScript("setmetatable({}, {__gc = function() while true do end end})"),
              ScriptStatus::RuntimeError);
    EXPECT_TRUE(log.contains(LogLevel::Error, "finalizers"));
}

TEST_F(ScriptRunnerTest, RunawayScriptIsStoppedAndTheStateStaysUsable) {
    EXPECT_EQ(scripts.runScript("while true do end", "conversation 'Ana' entry 3"),
              ScriptStatus::InstructionLimit);
    // The number is the limit set by the fixture's constructor.
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Script stopped: conversation 'Ana' entry 3: stopped after 100000"));
    // Catching the stop does not help a script keep running.
    EXPECT_EQ(scripts.runScript("while true do pcall(function() while true do end end) end"),
              ScriptStatus::InstructionLimit);
    // A condition that is stopped has no result and counts as false, as one with an error does.
    EXPECT_FALSE(scripts.evaluateCondition("(function() while true do end end)()"));

    // The same state must take new work after three stopped runs.
    EXPECT_EQ(scripts.runScript(R"(Variable["after"] = 1)"), ScriptStatus::Ok);
    EXPECT_EQ(variables.getNumber("after"), 1);
    EXPECT_TRUE(scripts.evaluateCondition("Variable['after'] == 1"));
}

TEST_F(ScriptRunnerTest, ProtectedCallsStillCatchOrdinaryErrors) {
    // Level 0 keeps Lua from putting a position before the message, so the texts can be compared
    // exactly. The third call succeeds: its handler, print, is not used, and 1 + 1 gives a == 2.
    // In the fourth the handler itself fails, and its own error becomes the result.
    EXPECT_EQ(scripts.runScript(R"(
        local ok, message = pcall(error, "broken", 0)
        assert(not ok and message == "broken")
        local ok2, handled = xpcall(error, function(m) return "handled " .. m end, "x", 0)
        assert(not ok2 and handled == "handled x")
        local ok3, a, b = xpcall(function(x, y) return x + 1, y end, print, 1, "two")
        assert(ok3 and a == 2 and b == "two")
        local ok4, inner = xpcall(error, function() error("again", 0) end, "x")
        assert(not ok4 and inner == "again"))"),
              ScriptStatus::Ok);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(ScriptRunnerTest, GoingPastTheMemoryLimitStopsTheRunAndGivesTheMemoryBack) {
    // Raised so that the script runs into the memory limit and not the fixture's low instruction
    // limit.
    lua.setInstructionLimit(LuaState::DefaultInstructionLimit);
    lua.setMemoryLimit(std::size_t{8} << 20);
    // Round i keeps a string of i times 64 KiB. After 15 rounds they add up to 7.5 MiB, and the
    // 16th, another 1 MiB, would go past the 8 MiB allowed, so the loop cannot reach 100.
    EXPECT_EQ(
        scripts.runScript("local t, s = {}, ('x'):rep(2^16) for i = 1, 100 do t[i] = s:rep(i) end",
                          "entry 5"),
        ScriptStatus::MemoryLimit);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Script stopped: entry 5: stopped at the memory limit of 8388608"));
    // Less than 1 MiB in use means that the strings of the stopped run were collected and are not
    // waiting for a later run.
    EXPECT_LT(lua.memoryInUse(), std::size_t{1} << 20);
    EXPECT_EQ(scripts.runScript(R"(Variable["after"] = ("x"):rep(1000))"), ScriptStatus::Ok);
    // The host is never refused, however much the state holds.
    lua.setMemoryLimit(0);
    // Even with a limit of 0 the C++ side can store a value; the limit binds scripts, not the
    // host.
    variables.setText("big", std::string(1000, 'x'));
    EXPECT_EQ(variables.getText("big").size(), 1000u);
}

// What one script changes of the built-ins (first), the next run (second) does not see.
TEST_F(ScriptRunnerTest, EveryRunSeesTheSameCleanBuiltIns) {
    struct Case {
        const char* spoil;
        const char* check;
    } cases[] = {
        {"string.upper = nil", "string.upper('a') == 'A'"},
        {"rawset(string, 'upper', nil)", "string.upper('a') == 'A'"},
        {"getmetatable('').__index = {}", "('a'):upper() == 'A'"},
        {"getmetatable('').__index.upper = nil", "('a'):upper() == 'A'"},
        {"string = nil", "string.upper('a') == 'A'"},
        {"string = {upper = function() return 'B' end}", "string.upper('a') == 'A'"},
        {"rawset(_G, 'string', {})", "string.upper('a') == 'A'"},
        {"_G.print = nil", "print ~= nil"},
        {"table.insert = nil", "table.insert ~= nil"},
        {"math.floor = function() return 0 end", "math.floor(2.5) == 2"},
        {"utf8.char = nil", "utf8.char(65) == 'A'"},
        {"Variable = nil", "Variable ~= nil"},
        {"ShowAlert = nil", "ShowAlert ~= nil"},
        {"load('string = nil')()", "string ~= nil"},
        {"setmetatable(_G, {__index = function() return 1 end})", "undefined == nil"},
        {"x = 1", "x == nil"},
    };
    // The status is ignored because some of these lines may be refused with an error. What counts
    // is that the next run finds the built-in as it was, whether the change was refused or undone.
    for (const Case& c : cases) {
        scripts.runScript(c.spoil);
        EXPECT_TRUE(scripts.evaluateCondition(c.check)) << c.spoil;
    }
    // Drops the errors such refusals may have logged, so that the count at the end covers the runs
    // below.
    log.clear();
    // Reading the libraries still works as it did, and a run's own globals last the run.
    EXPECT_TRUE(scripts.evaluateCondition(
        "(function() local n = 0 for _ in pairs(string) do n = n + 1 end return n > 10 end)()"));
    // Run twice on purpose: emptying _ENV ends the first script's view of its globals, and the
    // second run must still find Variable.
    EXPECT_EQ(scripts.runScript(R"(y = 2; Variable["y"] = y; _ENV = {})"), ScriptStatus::Ok);
    EXPECT_EQ(scripts.runScript(R"(y = 2; Variable["y"] = y; _ENV = {})"), ScriptStatus::Ok);
    // Variable kept the 2 from the run before, so the result is 2 + 3 = 5.
    EXPECT_EQ(scripts.runScript(R"(Variable["y"] = (y or Variable["y"]) + 3)"), ScriptStatus::Ok);
    EXPECT_EQ(variables.getNumber("y"), 5);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// The bounds stop hostile code, not the text work a story does.
TEST_F(ScriptRunnerTest, StoryTextWorkStaysWithinTheBounds) {
    // Uses the limit the game runs with, since the fixture's lower one would say nothing about
    // real stories.
    lua.setInstructionLimit(LuaState::DefaultInstructionLimit);
    // The asserted sizes can be worked out: 200 times "word " is 1000 characters, and trimming
    // drops the last space, leaving 999. In the gsub line each "a  b" with its tab becomes "a b ",
    // 4 characters, and 2000 of them give 8000.
    const char* scripts_[] = {
        "('x'):rep(2)",
        "local t = {} for i = 1, 20000 do table.insert(t, i) end "
        "for i = 1, 20000 do table.remove(t) end",
        "local s = ('  ' .. ('word '):rep(200) .. '  '):match('^%s*(.-)%s*$') assert(#s == 999)",
        "local s = ('a  b\t'):rep(2000):gsub('%s+', ' ') assert(#s == 8000)",
        "for w in ('Ana Mom Dad '):rep(500):gmatch('%a+') do end",
        "assert(('x'):rep(10000):find('y', 1, true) == nil)",
        "local t = {} for i = 1, 2000 do t[i] = tostring(i) end table.sort(t) "
        "assert(#table.concat(t, ',') > 0) table.insert(t, 1, 'x') table.remove(t, 1)",
        "local s = ('ab'):rep(1000) for i = 1, #s do local _ = s:byte(i) end "
        "assert(select('#', s:byte(1, -1)) == 2000)",
        "assert(utf8.len(('ž'):rep(5000)) == 5000 and tonumber(('1'):rep(300)) > 0)",
    };
    for (const char* script : scripts_) {
        EXPECT_EQ(scripts.runScript(script), ScriptStatus::Ok) << script;
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(ScriptRunnerTest, ConditionsHoldFailOrErrorToFalse) {
    variables.setNumber("Chapter", 3);
    variables.setBoolean("MF.Ana", true);
    // An empty condition holds, and an unset variable is nil and so false without an error.
    // Comparing that nil with 1 is an error, which also gives false but has to be logged. The two
    // flags keep these cases apart.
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
        // Each case must be judged by its own messages, not by an error left from the one before.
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
    // Six calls with two different texts leave two compiled chunks, so the count grows with the
    // texts and not with the calls.
    EXPECT_EQ(scripts.compiledCount(), 2u);
}

TEST_F(ScriptRunnerTest, ShowAlertCallsTheHostHandler) {
    std::vector<std::string> alerts;
    scripts.setAlertHandler([&](std::string_view text) { alerts.emplace_back(text); });
    // The number 3 reaches the handler as the text "3".
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("ZuRoze: Ana posted"); ShowAlert(3))"),
              ScriptStatus::Ok);
    EXPECT_THAT(alerts, ElementsAre("ZuRoze: Ana posted", "3"));

    // Leaving out the text is an error in the script, unlike passing a number.
    EXPECT_EQ(scripts.runScript("ShowAlert()"), ScriptStatus::RuntimeError);
    // A C++ exception from the handler must not pass through Lua's stack. It becomes a Lua error
    // with the function's name in front of the message.
    scripts.setAlertHandler([](std::string_view) { throw std::runtime_error("banner missing"); });
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("x"))"), ScriptStatus::RuntimeError);
    EXPECT_TRUE(log.contains(LogLevel::Error, "ShowAlert: banner missing"));

    // The handler's own work on the state is not the script's, however little room is left.
    lua.setMemoryLimit(lua.memoryInUse() + (std::size_t{64} << 10));
    // The script has about 64 KiB left, yet the handler stores 2 MiB. The run still ends with Ok,
    // so the memory limit is set aside while the handler works.
    scripts.setAlertHandler([&](std::string_view) {
        variables.setText("big", std::string(std::size_t{1} << 21, 'x'));
    });
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("x"))"), ScriptStatus::Ok);
    EXPECT_EQ(variables.getText("big").size(), std::size_t{1} << 21);
    // The state now holds far more than the small limit allows, so the script that follows needs
    // the default again.
    lua.setMemoryLimit(LuaState::DefaultMemoryLimit);

    // A handler that runs story code gets a clear refusal, not a tangled state.
    ScriptStatus nested = ScriptStatus::Ok;
    // The inner run is refused with Busy before it starts, and the outer script carries on and
    // ends normally.
    scripts.setAlertHandler([&](std::string_view) { nested = scripts.runScript("x = 1"); });
    EXPECT_EQ(scripts.runScript(R"(ShowAlert("x"))"), ScriptStatus::Ok);
    EXPECT_EQ(nested, ScriptStatus::Busy);
}

TEST_F(ScriptRunnerTest, PrintWritesToTheLog) {
    // As in standard Lua, print turns its arguments into text and puts a tab between them; here
    // the line goes to the log at the Info level.
    EXPECT_EQ(scripts.runScript("print('chapter', 2)"), ScriptStatus::Ok);
    EXPECT_TRUE(log.contains(LogLevel::Info, "chapter\t2"));
}

}  // namespace
}  // namespace engine
