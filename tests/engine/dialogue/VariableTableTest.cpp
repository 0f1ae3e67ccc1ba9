/*
 * Pins down how story variables kept in a Lua table read as boolean, number and text, and how C++
 * setters and scripts see each other's writes. A parameterized suite stores one value per case and
 * reads it back in all three forms. The fixture tests then run scripts against the same Lua state,
 * covering values that are no story values, a replaced global and the reset to defined initial
 * values.
 */
#include "engine/dialogue/VariableTable.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/dialogue/LuaState.h"
#include "engine/dialogue/ScriptRunner.h"

namespace engine {
namespace {

// One row of the conversion table: the stored value and what each getter must return for it. The
// name becomes part of the test name, so it has to be unique and made of letters and digits.
struct Reading {
    const char* name;
    std::optional<StoryValue> value;  // nullopt: unset
    bool asBoolean;
    double asNumber;
    std::string asText;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter,
// instead of dumping the bytes of the struct.
void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.name;
}

class VariableReading : public ::testing::TestWithParam<Reading> {};

TEST_P(VariableReading, FollowsTheReadingRules) {
    Log log;
    LuaState lua(log);
    VariableTable variables(lua);
    const Reading& reading = GetParam();
    // The unset row skips the write, so its getters meet a name that was never stored.
    if (reading.value) {
        variables.set("x", *reading.value);
    }
    EXPECT_EQ(variables.exists("x"), reading.value.has_value());
    EXPECT_EQ(variables.getBoolean("x"), reading.asBoolean);
    EXPECT_DOUBLE_EQ(variables.getNumber("x"), reading.asNumber);
    EXPECT_EQ(variables.getText("x"), reading.asText);
}

// Only true itself and the text "true" in any letter case read as true; the number 1 does not, and
// "True " fails because blanks are not trimmed for booleans. Numbers are more lenient: " 14.3 "
// gives 14.3 and "-1e1" gives -10, while a comma, "inf" and hex give 0. An unset variable reads as
// the text "nil", unlike an empty text, which stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, VariableReading,
    ::testing::Values(Reading{"Unset", std::nullopt, false, 0, "nil"},
                      Reading{"True", true, true, 1, "True"},
                      Reading{"False", false, false, 0, "False"},
                      Reading{"Integer", std::int64_t{3}, false, 3, "3"},
                      Reading{"IntegerOne", std::int64_t{1}, false, 1, "1"},
                      Reading{"Float", 14.3, false, 14.3, "14.3"},
                      Reading{"WholeFloat", 5.0, false, 5, "5"},
                      Reading{"NegativeFloat", -0.5, false, -0.5, "-0.5"},
                      Reading{"TextTrue", std::string("True"), true, 0, "True"},
                      Reading{"TextTrueOddCase", std::string("tRUE"), true, 0, "tRUE"},
                      Reading{"TextTrueWithBlank", std::string("True "), false, 0, "True "},
                      Reading{"TextYes", std::string("yes"), false, 0, "yes"},
                      Reading{"TextNumber", std::string(" 14.3 "), false, 14.3, " 14.3 "},
                      Reading{"TextExponent", std::string("-1e1"), false, -10, "-1e1"},
                      Reading{"TextComma", std::string("14,3"), false, 0, "14,3"},
                      Reading{"TextInfinity", std::string("inf"), false, 0, "inf"},
                      Reading{"TextHex", std::string("0x10"), false, 0, "0x10"},
                      Reading{"EmptyText", std::string(), false, 0, ""}),
    [](const ::testing::TestParamInfo<Reading>& info) { return info.param.name; });

class VariableTableTest : public ::testing::Test {
protected:
    Log log;
    LuaState lua{log};
    VariableTable variables{lua};
    ScriptRunner scripts{lua};
};

TEST_F(VariableTableTest, SettersAndScriptsShareTheVariableTable) {
    variables.setNumber("Chapter", 2);
    variables.setText("Name", "Ana");
    // The script reads a number written from C++ and stores a boolean and a text that C++ reads
    // back, so both directions are covered.
    ASSERT_EQ(scripts.runScript(R"(Variable["Seen"] = Variable["Chapter"] == 2
                                   Variable["Label"] = "Chapter " .. Variable["Chapter"])"),
              ScriptStatus::Ok);
    EXPECT_TRUE(variables.getBoolean("Seen"));
    // A whole number set from C++ is a Lua integer, so Lua prints it without ".0".
    EXPECT_EQ(variables.getText("Label"), "Chapter 2");

    variables.remove("Name");
    EXPECT_FALSE(variables.exists("Name"));
}

TEST_F(VariableTableTest, ValuesScriptsStoreThatAreNoStoryValuesReadAsUnset) {
    ASSERT_EQ(scripts.runScript(R"(Variable["t"] = {1, 2})"), ScriptStatus::Ok);
    // exists() only asks whether something is stored, while get() also needs a type it can
    // represent. A Lua table passes the first and fails the second, and then reads as text like an
    // unset variable.
    EXPECT_TRUE(variables.exists("t"));
    EXPECT_FALSE(variables.get("t").has_value());
    EXPECT_EQ(variables.getText("t"), "nil");
}

TEST_F(VariableTableTest, ReplacingTheGlobalInLuaDoesNotLoseTheTable) {
    variables.setBoolean("kept", true);
    // The script first adds an __index that answers 1 for any missing key, then drops the global.
    // The kept value survives only if the C++ side holds its own reference to the table and does
    // not look up the global by name.
    ASSERT_EQ(scripts.runScript(R"(setmetatable(Variable, {__index = function() return 1 end})
                                   Variable = nil)"),
              ScriptStatus::Ok);
    EXPECT_TRUE(variables.getBoolean("kept"));
    EXPECT_FALSE(variables.exists("missing"));  // raw access: no metamethod runs
}

TEST_F(VariableTableTest, ResetSetsTheDefinitionsInitialValuesAndDropsTheRest) {
    variables.setDefinitions({{"Chapter", VariableType::Number, std::int64_t{1}},
                              {"MF.Ana", VariableType::Boolean, true},
                              {"Stage", VariableType::Text, std::string("Prologue")}});
    // Chapter has a definition and goes back from 7 to 1; Conversation has none, so the reset
    // removes it.
    variables.setNumber("Chapter", 7);
    variables.setText("Conversation", "Ana");
    variables.resetToInitialValues();

    EXPECT_EQ(variables.getNumber("Chapter"), 1);
    EXPECT_TRUE(variables.getBoolean("MF.Ana"));
    EXPECT_EQ(variables.getText("Stage"), "Prologue");
    EXPECT_FALSE(variables.exists("Conversation"));
    ASSERT_EQ(variables.definitions().size(), 3u);
    // Definitions keep the order in which they were given.
    EXPECT_EQ(variables.definitions()[1].name, "MF.Ana");
}

}  // namespace
}  // namespace engine
