/*
 * Saves a Lua-backed variable table as JSON text and restores it into the same table or one in a
 * second Lua state. The tests look at which values survive, which are dropped or altered with a
 * warning, and that refused text leaves the table as it was.
 */
#include "engine/dialogue/VariableSaveData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaState.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {
namespace {

// The member order matters: lua is built from log, and variables and scripts from lua, so each
// must be declared after what it uses.
class VariableSaveDataTest : public ::testing::Test {
protected:
    VariableSaveDataTest() {
        variables.setDefinitions({{"Chapter", VariableType::Number, std::int64_t{1}},
                                  {"Added", VariableType::Text, std::string("new")}});
        // Puts Chapter = 1 and Added = "new" into the table; the tests below rely on both as their
        // starting point.
        variables.resetToInitialValues();
    }

    Log log;
    LuaState lua{log};
    VariableTable variables{lua};
    ScriptRunner scripts{lua};
};

TEST_F(VariableSaveDataTest, RoundTripKeepsEveryValueAndRunsNoText) {
    // As Lua source this would close a long string with ]] and assign a variable. It must come
    // back as plain text, with no "hacked" variable in the restored table.
    const std::string luaLooking = R"(]] Variable["hacked"] = true --[[)";
    const std::string quoted = R"(She said "hi" \ and left)";
    variables.setNumber("Chapter", 14.3);
    variables.setBoolean("MF.Ana", true);
    variables.setText("Conversation", "Ana");
    variables.setText("Quote", quoted);
    variables.setText("Code", luaLooking);
    variables.setText("Call", "ShowAlert('pwned')");
    variables.setText("Empty", "");
    // Set from Lua so that 3 is stored as an integer and 2.0 as a float, the difference checked at
    // the end.
    ASSERT_EQ(scripts.runScript(R"(Variable["Visits"] = 3; Variable["Whole"] = 2.0)"),
              ScriptStatus::Ok);
    const std::string saved = VariableSaveData::saveText(variables, log);

    // A fresh Lua state without definitions, so whatever it holds afterwards came from the saved
    // text.
    LuaState otherLua(log);
    VariableTable restored(otherLua);
    ScriptRunner otherScripts(otherLua);
    std::vector<std::string> alerts;
    // Records an alert if restoring were to run the "Call" text instead of storing it.
    otherScripts.setAlertHandler([&](std::string_view text) { alerts.emplace_back(text); });
    ASSERT_TRUE(VariableSaveData::restoreText(restored, saved, log));

    EXPECT_DOUBLE_EQ(restored.getNumber("Chapter"), 14.3);
    EXPECT_TRUE(restored.getBoolean("MF.Ana"));
    EXPECT_EQ(restored.getText("Conversation"), "Ana");
    EXPECT_EQ(restored.getText("Quote"), quoted);
    EXPECT_EQ(restored.getText("Code"), luaLooking);
    EXPECT_EQ(restored.getText("Call"), "ShowAlert('pwned')");
    EXPECT_TRUE(restored.exists("Empty"));
    EXPECT_FALSE(restored.exists("hacked"));
    EXPECT_TRUE(alerts.empty());
    // Integers and floats keep their Lua subtypes.
    EXPECT_TRUE(otherScripts.evaluateCondition(
        R"(math.type(Variable["Visits"]) == "integer" and math.type(Variable["Whole"]) == "float")"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(VariableSaveDataTest, RestoreReplacesTheTableOnTopOfInitialValues) {
    variables.setNumber("Chapter", 5);
    const std::string saved = VariableSaveData::saveText(variables, log);
    // Both changes come after the save: "Later" is not in the saved text and must go, while
    // "Added" must come back.
    variables.setText("Later", "x");
    variables.remove("Added");

    ASSERT_TRUE(VariableSaveData::restoreText(variables, saved, log));
    EXPECT_EQ(variables.getNumber("Chapter"), 5);
    EXPECT_FALSE(variables.exists("Later"));
    EXPECT_EQ(variables.getText("Added"), "new");
}

TEST_F(VariableSaveDataTest, ValuesJsonCannotHoldAreLeftOutWithAWarning) {
    // One warning for each of four values: a table, a key that is not a string, a NaN, and a text
    // with the byte 200, which is not valid UTF-8 before "b". The first three are left out; the
    // text is kept with that byte replaced.
    ASSERT_EQ(scripts.runScript(R"(Variable["t"] = {}; Variable[1] = true;
                                   Variable["nan"] = 0/0; Variable["bytes"] = "a\200b")"),
              ScriptStatus::Ok);
    const std::string saved = VariableSaveData::saveText(variables, log);
    EXPECT_EQ(log.count(LogLevel::Warning), 4u);
    LuaState otherLua(log);
    VariableTable restored(otherLua);
    ASSERT_TRUE(VariableSaveData::restoreText(restored, saved, log)) << saved;
    EXPECT_FALSE(restored.exists("t"));
    EXPECT_FALSE(restored.exists("nan"));
    // EF BF BD is U+FFFD in UTF-8. The literal is split because "b" is a hex digit and would be
    // read as part of the \xBD escape.
    EXPECT_EQ(restored.getText("bytes"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(restored.getNumber("Chapter"), 1);
}

TEST_F(VariableSaveDataTest, DamagedDataChangesNothing) {
    variables.setText("Conversation", "Ana");
    // The row with "Chapter": 3 ahead of a broken value shows that nothing is applied until the
    // whole text has been accepted: Chapter must still be 1.
    const char* damaged[] = {
        "",
        "{\"format\": \"phonestory.variables\", \"version\": 1, \"variables\": {",
        "[]",
        R"({"version": 1, "variables": {}})",
        R"({"format": "phonestory.variables", "version": 2, "variables": {}})",
        R"({"format": "phonestory.variables", "version": "1", "variables": {}})",
        R"({"format": "phonestory.variables", "version": 1, "variables": []})",
        R"({"format": "phonestory.variables", "version": 1,
            "variables": {"Chapter": 3, "Broken": {"x": 1}}})",
        R"({"format": "phonestory.variables", "version": 1, "variables": {"Chapter": null}})",
    };
    for (const char* text : damaged) {
        // Otherwise the error logged for an earlier text would satisfy the check for this one.
        log.clear();
        EXPECT_FALSE(VariableSaveData::restoreText(variables, text, log)) << text;
        EXPECT_TRUE(log.contains(LogLevel::Error, "Variable save data is damaged")) << text;
        EXPECT_EQ(variables.getText("Conversation"), "Ana") << text;
        EXPECT_EQ(variables.getNumber("Chapter"), 1) << text;
    }
}

}  // namespace
}  // namespace engine
