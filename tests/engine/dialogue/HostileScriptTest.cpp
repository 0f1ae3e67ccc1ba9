// Story scripts that try to keep the game from its next frame: each one is stopped or fails
// at once, the log names its conversation and entry, and the frames and the chat go on.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "DialogueTestSupport.h"
#include "engine/core/Log.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/StoryLoader.h"
#include "engine/store/Json.h"

namespace engine::dialogue_test {
namespace {

// One row of the table below. The name does three jobs: it titles the conversation, it appears in
// the expected log line, and it becomes the test's suffix. It therefore has to be unique and made
// of letters and digits, as GoogleTest asks of parameter names.
struct HostileScript {
    const char* name;
    const char* script;
    /// What the log line begins with; the place and then the reason follow.
    const char* logged;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter. Without it a failure would show the struct as raw bytes.
void PrintTo(const HostileScript& hostile, std::ostream* out) {
    *out << hostile.name;
}

// The two outcomes the log tells apart: a run ended because it went past a bound, and a run that
// ended with an ordinary Lua error.
constexpr const char* Stopped = "Script stopped";
constexpr const char* Failed = "Script failed";

// Joins the running engine of DialogueFixture with one table row per test, so each script gets a
// new engine and Lua state and cannot be helped or hurt by the row before it.
class HostileScripts : public DialogueFixture, public ::testing::WithParamInterface<HostileScript> {
protected:
    // One conversation, titled after the case, whose first line runs the script.
    void playStoryRunning(const HostileScript& hostile) {
        // The script is written as a complete JSON string with its own quotes and escapes. That is
        // why its placeholder in the story below stands without quotes, while the one for the
        // title has them.
        std::string script;
        json::appendString(script, hostile.script);
        // Doubled braces are fmt's escape for a literal brace; single ones are filled in. Entry 0
        // carries the script and links to entry 1, which has none, so seeing entry 1 shows that
        // the chat got past the script.
        const std::string story = fmt::format(
            R"({{"actors": [{{"id": 1, "name": "Ana"}}],
                 "conversations": [{{"id": 1, "title": "{}", "actor": 1, "entries": [
                     {{"id": 0, "text": "Hmm", "script": {}, "links": [1]}},
                     {{"id": 1, "text": "Still here"}}]}}]}})",
            hostile.name, script);
        // ASSERT_TRUE can stand here because the function returns void, and a failure leaves this
        // helper but not the test that called it.
        StoryLoadResult loaded = loadStory(story, "hostile.json", engine.log());
        ASSERT_TRUE(loaded.ok()) << hostile.script;
        // Takes the place of the small story the fixture was built with. The database is moved out
        // of the load result, which is not used again.
        manager.setDatabase(std::move(*loaded.database));
    }
};

// Starting the conversation runs the script of entry 0 inside the call, so a script that was not
// stopped would hang the test here instead of failing an expectation.
TEST_P(HostileScripts, AreStoppedAndTheGameStepsOn) {
    const HostileScript& hostile = GetParam();
    playStoryRunning(hostile);
    ASSERT_TRUE(manager.startConversation(hostile.name));
    // For the row EndlessLoop this gives "Script stopped: conversation 'EndlessLoop' entry 0: ".
    // The reason that follows in the log is left open, as it differs between rows.
    const std::string line =
        fmt::format("{}: conversation '{}' entry 0: ", hostile.logged, hostile.name);
    // On a failure the last message logged is shown in its place. The check for an empty log comes
    // first because back() on an empty vector is undefined.
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, line))
        << (engine.log().entries().empty() ? "" : engine.log().entries().back().message);
    // The line whose script was cut short is still shown; losing the script does not lose the
    // text.
    EXPECT_TRUE(ui.saw(fmt::format("line {}:0 Hmm", hostile.name)));
    frame();
    EXPECT_TRUE(ui.saw(fmt::format("line {}:1 Still here", hostile.name)));
    // The Lua state has to survive as well: a later condition still runs, and string.rep, which
    // some rows abuse, still does small work.
    EXPECT_TRUE(manager.scripts().evaluateCondition("string.rep('a', 2) == 'aa'"));
}

// The rows go from plain loops to loops hidden in error handlers, metamethods and loaded code,
// then to built-ins that do huge work in a single call, where counting Lua instructions alone
// would see almost nothing. The repeated empty string is such a case: 2^50 rounds that need no
// memory for the result. The last four rows expect a failure instead of a stop, since the call
// itself is refused before a loop can start; coroutine, for one, is nil in this state.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileScripts,
    ::testing::Values(
        HostileScript{"EndlessLoop", "while true do end", Stopped},
        HostileScript{"XpcallLoopingHandler",
                      "xpcall(function() while true do end end, function() while true do end end)",
                      Stopped},
        HostileScript{"XpcallHandlerOfAnError", "xpcall(error, function() while true do end end)",
                      Stopped},
        HostileScript{"PcallLoop", "while true do pcall(function() while true do end end) end",
                      Stopped},
        HostileScript{"PcallOfErrors", "while true do pcall(error, 'again') end", Stopped},
        HostileScript{"LoopingCloseHandler",
                      "local x <close> = setmetatable({}, {__close = function() while true do "
                      "end end}) while true do end",
                      Stopped},
        HostileScript{"LoopingMetamethod",
                      "local t = setmetatable({}, {__index = function() while true do end end}) "
                      "return t.x",
                      Stopped},
        HostileScript{"GsubWithALoopingReplacement",
                      "string.gsub(string.rep('a', 10), 'a', function() while true do end end)",
                      Stopped},
        HostileScript{"LoadedLoop", "load('while true do end')()", Stopped},
        HostileScript{"DoublingAString", "local s = 'x' while true do s = s .. s end", Stopped},
        HostileScript{"FillingATable", "local t = {} for i = 1, 2^40 do t[i] = {i} end", Stopped},
        HostileScript{"HugeRep", "string.rep('x', 2^40)", Stopped},
        HostileScript{"EmptyRepOftenRepeated", "string.rep('', 2^50)", Stopped},
        HostileScript{"CopyingABigText",
                      "local s = ('x'):rep(2^16):rep(16) while true do local _ = s:upper() end",
                      Stopped},
        HostileScript{"TableMove", "table.move({}, 1, 2^40, 1, {})", Stopped},
        HostileScript{"TableConcatThroughMetamethod",
                      "table.concat(setmetatable({}, {__index = function() return '' end}), '', "
                      "1, 2^40)",
                      Stopped},
        HostileScript{"TableSortOfAHugeLength",
                      "table.sort(setmetatable({}, {__len = function() return 2^31 - 2 end, "
                      "__index = tostring, __newindex = rawlen}))",
                      Stopped},
        HostileScript{"TableInsertIntoAHugeLength",
                      "table.insert(setmetatable({}, {__len = function() return 2^40 end, "
                      "__index = tostring, __newindex = rawlen}), 1, 'x')",
                      Stopped},
        HostileScript{"BacktrackingPattern", "string.find(string.rep('a', 100000), '.-.-.-.-b')",
                      Stopped},
        HostileScript{"BacktrackingGsub", "string.rep('a', 20000):gsub('a*a*b', '')", Stopped},
        HostileScript{"BigTextsCompared",
                      "local s = ('x'):rep(2^19) s = s .. s .. s .. s .. s .. s .. s .. s "
                      "local t = s:sub(2) .. 'x' while true do local _ = s == t end",
                      Stopped},
        HostileScript{"FullCollectionsInALoop", "while true do collectgarbage() end", Stopped},
        HostileScript{"StoppingTheCollector", "collectgarbage('stop')", Failed},
        HostileScript{"WideFormat", "string.format('%99999d', 1)", Failed},
        HostileScript{"Coroutines", "coroutine.wrap(function() while true do end end)()", Failed},
        HostileScript{"Finalizer", "setmetatable({}, {__gc = function() while true do end end})",
                      Failed}),
    [](const ::testing::TestParamInfo<HostileScript>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::dialogue_test
