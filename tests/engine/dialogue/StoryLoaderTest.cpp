/*
 * Feeds story JSON to the loader and compares either the resulting StoryDatabase or the exact list
 * of error messages with what is expected. The accepted path uses one full example story. The
 * refused path runs a table of broken stories through a single parameterized test, and a last test
 * covers a path that cannot be read. Errors are looked for in two places, the returned result and
 * the Log passed in, so each test makes its own Log and its counts start at zero.
 */
#include "engine/dialogue/StoryLoader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/DocumentedExample.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A template, so it takes whatever result type errorMessages accepts without naming that type
// here.
template <class Result>
std::vector<std::string> messages(const Result& result) {
    return testsupport::errorMessages(result);
}

// The text comes from story-format.md, so an edit to the example there must be matched by the
// values expected in LoadsTheDocumentedExample.
std::string documentedExample() {
    return testsupport::documentedExample("story-format.md");
}

TEST(StoryLoader, LoadsTheDocumentedExample) {
    Log log;
    // The story is passed in as text; "story.json" is just the label that the loader puts in front
    // of its messages, and no file of that name is opened.
    StoryLoadResult result = loadStory(documentedExample(), "story.json", log);
    // Must be an ASSERT: the database is dereferenced next, and a refused story has none to give.
    // The loader's messages are printed so that a broken example explains itself.
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messages(result));
    const StoryDatabase& story = *result.database;

    EXPECT_THAT(story.languages, ElementsAre("en", "sr"));
    // Stops the test here on a wrong count, since the lines below index up to 2.
    ASSERT_EQ(story.variables.size(), 3u);
    EXPECT_EQ(story.variables[0].name, "Chapter");
    EXPECT_EQ(story.variables[0].initialValue, StoryValue(std::int64_t{1}));
    EXPECT_EQ(story.variables[1].initialValue, StoryValue(false));
    EXPECT_EQ(story.variables[2].initialValue, StoryValue(std::string("Prologue")));

    const Conversation* ana = story.findConversation("Ana");
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->startEntryId, 0);
    const DialogueEntry* question = ana->findEntry(1);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->actorId, 2);  // from the conversation
    EXPECT_FALSE(question->isPlayer);
    EXPECT_EQ(question->text.in("sr"), "Dolaziš li večeras?");
    EXPECT_EQ(question->text.in("en"), "Are you coming tonight?");
    EXPECT_TRUE(ana->findEntry(2)->isPlayer);  // from the player actor
    EXPECT_EQ(ana->findEntry(3)->condition, "Variable[\"Chapter\"] >= 2");

    const DialogueEntry* farewell = ana->findEntry(4);
    EXPECT_DOUBLE_EQ(farewell->delaySeconds, 1.5);
    ASSERT_EQ(farewell->links.size(), 1u);
    EXPECT_EQ(farewell->links[0].conversation, "Mom");
    EXPECT_EQ(farewell->links[0].entry, 1);
    // A link carries the title of its target conversation even when it stays inside its own: this
    // one belongs to an entry of "Ana" and names "Ana", while the farewell's link leads across to
    // "Mom".
    EXPECT_EQ(question->links[1].conversation, "Ana");

    EXPECT_EQ(story.findConversation("Mom")->startEntryId, 1);  // first entry by default
    EXPECT_EQ(story.tableText("Settings", "sr", "sr"), "Srpski");
    // An accepted story must not log errors on the side, even though the result is ok.
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// One row of the error table: a broken story and the complete list of messages it must produce.
struct BadStory {
    // Becomes the last part of the test's name, as in
    // Table/StoryLoaderErrors.ReportsEveryErrorWithPlaceAndReason/BadJson. GoogleTest therefore
    // needs it to be unique in the table and made of letters, digits and underscores, without
    // spaces.
    const char* name;
    std::string json;
    std::vector<std::string> expected;  // every message, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadStory. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const BadStory& story, std::ostream* out) {
    *out << story.name;
}

// One conversation around the entries under test; actor 1 exists.
std::string withEntries(const std::string& entries) {
    // The argument goes between the brackets as it is, so several entries are passed as
    // comma-separated objects without brackets of their own. The conversation supplies actor 1,
    // which spares the entries an "actor" field and keeps "no actor" messages out of the expected
    // lists.
    return R"({"actors": [{"id": 1, "name": "Ana"}],
               "conversations": [{"id": 1, "title": "Ana", "actor": 1, "entries": [)" +
           entries + "]}]}";
}

// Holds nothing but the parameter; the Log is local to the test body.
class StoryLoaderErrors : public ::testing::TestWithParam<BadStory> {};

TEST_P(StoryLoaderErrors, ReportsEveryErrorWithPlaceAndReason) {
    Log log;
    // Text that does not parse gives a single message, as in BadJson. Text that parses is checked
    // to the end, so one story can give many messages, as WrongFieldTypes does with thirteen.
    StoryLoadResult result = loadStory(GetParam().json, "story.json", log);
    EXPECT_FALSE(result.ok());
    // Compares whole lists, so a missing, extra or reordered message fails. Follow-on errors count
    // too: in WrongFieldTypes the actor's id "one" is refused, so the conversation then reports
    // "missing actor 1" and its entry "no actor". That actor has no usable name or id and is
    // called "#1" after its position.
    EXPECT_EQ(messages(result), GetParam().expected);
    // Each message is also logged as an error exactly once.
    EXPECT_EQ(log.count(LogLevel::Error), GetParam().expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoryLoaderErrors,
    ::testing::Values(
        BadStory{"BadJson",
                 "{\"conversations\": [\n  {\"title\" \"Ana\"}]}",
                 {"story.json: parse error at line 2, column 16: syntax error while parsing "
                  "object separator - unexpected string literal; expected ':'"}},
        BadStory{"NumberOutOfRange",
                 "{\"actors\": [{\"id\": 1, \"name\": \"Ana\"}],\n"
                 " \"conversations\": [{\"id\": 1, \"title\": \"Ana\", \"actor\": 1,\n"
                 "   \"entries\": [{\"id\": 1, \"delay\": 1e400}]}]}",
                 {"story.json: parse error at line 3, column 39: number overflow parsing "
                  "'1e400'"}},
        BadStory{"NegativeNumberOutOfRange",
                 "{\"version\": -2e999}",
                 {"story.json: parse error at line 1, column 18: number overflow parsing "
                  "'-2e999'"}},
        BadStory{"TopLevelFields",
                 "{\"version\": 2,\n \"actors\": {},\n \"actors\": [], \"extra\": 1}",
                 {"story.json: line 3, column 9: field 'actors' appears twice in one object",
                  "story.json: top level: unknown field 'extra'",
                  "story.json: top level: story format version 2 is not supported (this build "
                  "reads 1)"}},
        BadStory{"NotAnObject",
                 "[1, 2]",
                 {"story.json: top level: a story must be a JSON object, not array"}},
        BadStory{"MissingTitle",
                 R"({"conversations": [{"id": 1, "entries": []}]})",
                 {"story.json: conversation #1: missing field 'title'",
                  "story.json: conversation #1: a conversation needs at least one entry in "
                  "'entries'"}},
        BadStory{"DuplicateTitle",
                 R"({"actors": [{"id": 1, "name": "Ana"}], "conversations": [
                     {"id": 1, "title": "Ana", "actor": 1, "entries": [{"id": 1}]},
                     {"id": 2, "title": "Ana", "actor": 1, "entries": [{"id": 1}]}]})",
                 {"story.json: conversation 'Ana': duplicate conversation title"}},
        BadStory{"LinkToMissingEntry",
                 withEntries(R"({"id": 7, "links": [1, 12]}, {"id": 1})"),
                 {"story.json: conversation 'Ana' entry 7: link to missing entry 12"}},
        BadStory{"LinkToMissingConversation",
                 withEntries(R"({"id": 1, "links": [{"conversation": "Mom", "entry": 1}]})"),
                 {"story.json: conversation 'Ana' entry 1: link to missing conversation 'Mom'"}},
        BadStory{"LuaSyntaxErrors",
                 withEntries(R"({"id": 3, "condition": "Variable[\"x\"] == then"},
                                {"id": 4, "script": "Variable[\"x\"] = "})"),
                 {"story.json: conversation 'Ana' entry 3: condition does not compile: "
                  "condition:1: unexpected symbol near 'then'",
                  "story.json: conversation 'Ana' entry 4: script does not compile: script:1: "
                  "unexpected symbol near <eof>"}},
        BadStory{"WrongFieldTypes",
                 R"({"actors": [{"id": "one", "name": 5}],
                     "variables": [{"name": "Chapter", "type": "number", "initial": "1"},
                                   {"name": "Odd", "type": "list"}],
                     "conversations": [{"id": 1.5, "title": "Ana", "actor": 1, "entries": [
                         {"id": 1, "text": ["Hi"], "delay": "soon", "isPlayer": 1,
                          "links": "2", "contition": "true"}]}],
                     "textTables": []})",
                 {"story.json: actor #1: field 'id' must be an integer, not string",
                  "story.json: actor #1: field 'name' must be a string, not number",
                  "story.json: variable 'Chapter': field 'initial' must be a number value, not "
                  "string",
                  "story.json: variable 'Odd': unknown type 'list' (boolean, number or text)",
                  "story.json: conversation 'Ana': field 'id' must be an integer, not number",
                  "story.json: conversation 'Ana': missing actor 1",
                  "story.json: conversation 'Ana' entry 1: unknown field 'contition'",
                  "story.json: conversation 'Ana' entry 1: no actor (give the entry or its "
                  "conversation an 'actor')",
                  "story.json: conversation 'Ana' entry 1: field 'isPlayer' must be true or "
                  "false, not number",
                  "story.json: conversation 'Ana' entry 1: a text must be a string or an object "
                  "of texts by language, not array",
                  "story.json: conversation 'Ana' entry 1: field 'delay' must be a number, not "
                  "string",
                  "story.json: conversation 'Ana' entry 1: field 'links' must be an array, not "
                  "string",
                  "story.json: top level: field 'textTables' must be an object of tables by "
                  "name, not array"}},
        BadStory{"DuplicatesAndReferences",
                 R"({"languages": ["en"],
                     "variables": [{"name": "A", "type": "boolean"}, {"name": "A", "type": "text"}],
                     "conversations": [{"id": 1, "title": "Ana", "start": 9, "entries": [
                         {"id": 1, "actor": 4, "text": {"default": "Hi", "de": "Hallo"},
                          "delay": -1},
                         {"id": 1, "actor": 4, "actor": 5}]}]})",
                 {"story.json: line 6, column 54: field 'actor' appears twice in one object",
                  "story.json: variable 'A': duplicate variable name",
                  "story.json: conversation 'Ana' entry 1: missing actor 4",
                  "story.json: conversation 'Ana' entry 1: text in unknown language 'de'",
                  "story.json: conversation 'Ana' entry 1: delay must be 0 seconds or more, not "
                  "-1",
                  "story.json: conversation 'Ana' entry 1: missing actor 5",
                  "story.json: conversation 'Ana' entry 1: duplicate entry id",
                  "story.json: conversation 'Ana': start entry 9 is missing"}}),
    [](const ::testing::TestParamInfo<BadStory>& info) { return info.param.name; });

// A file that cannot be read must end in one message and not go on to a parse error for empty
// text. The path itself takes the place of the label, and it must not exist on the machine running
// the test.
TEST(StoryLoader, UnreadableFileIsOneError) {
    Log log;
    StoryLoadResult result = loadStoryFile("/nonexistent/story.json", log);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(messages(result), ElementsAre("/nonexistent/story.json: cannot read the file"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot read the file"));
}

}  // namespace
}  // namespace engine
