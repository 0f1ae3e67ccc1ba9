/*
 * Runs content::readSceneFile over good and bad input and compares what comes back. The good cases
 * are the documented example and a minimal file that leaves most fields to their defaults; both
 * assert ok() before they touch the scene. The bad cases come from a table: each row's fields are
 * joined to a valid opening, read under the name x.scene.json, and the whole list of errors is
 * compared with the row's. The last test covers input that fails before any field is looked at:
 * broken syntax, a top level that is no object, and an unreadable path.
 */
#include "content/phonekit/SceneFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/DocumentedExample.h"

#include "engine/core/Log.h"

namespace {

using content::SceneFile;
using content::SceneFileResult;
using ::testing::ElementsAre;

// Turns a result's errors into plain strings, so that one comparison covers their number, order
// and wording.
template <class Result>
std::vector<std::string> messages(const Result& result) {
    return testsupport::errorMessages(result);
}

// The input comes from the format's document, so a change to the example there must be matched by
// the values expected in ReadsTheDocumentedExample.
std::string documentedExample() {
    return testsupport::documentedExample("scene-format.md");
}

// For tests that look only at the result: the log is local and ends with the call. The fixed file
// name is the prefix of the errors expected from text read this way.
SceneFileResult read(const std::string& text) {
    engine::Log log;
    return content::readSceneFile(text, "x.scene.json", log);
}

TEST(SceneFile, ReadsTheDocumentedExample) {
    engine::Log log;
    SceneFileResult result = content::readSceneFile(documentedExample(), "example.scene.json", log);
    // Must stop the test on failure, because the next line dereferences result.scene. The errors
    // are printed to show why the example was refused.
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messages(result));
    const SceneFile& scene = *result.scene;

    EXPECT_EQ(scene.scene, "Example Scene");
    EXPECT_EQ(scene.story, "example.json");
    EXPECT_EQ(scene.defaultWallpaper, "night");
    // The size checks before an index are ASSERTs, not EXPECTs: with too few elements the lines
    // after them would read past the end of the vector.
    ASSERT_EQ(scene.contacts.size(), 2u);
    EXPECT_EQ(scene.contacts[1].name, "Mom") << "the key stands in for a missing name";
    EXPECT_EQ(scene.contacts[1].conversation, "Mom");
    ASSERT_EQ(scene.pages.size(), 1u);
    const SceneFile::Page& page = scene.pages[0];
    ASSERT_EQ(page.posts.size(), 2u);
    EXPECT_EQ(page.posts[0].objectName(), "26-07-22 Post01");
    EXPECT_EQ(page.posts[0].likes, 12);
    // The post has its own text for each language asked for here; the second post below has one
    // plain string, which answers for "sr" as well.
    EXPECT_EQ(page.posts[0].text.in("sr"), "Prvo svetlo na molu.");
    EXPECT_EQ(page.posts[0].text.in("de"), "First light on the pier.");
    EXPECT_EQ(page.posts[1].text.in("sr"), "Gone quiet.") << "a plain string is the default";
    ASSERT_EQ(page.posts[0].comments.size(), 2u);
    EXPECT_EQ(page.posts[0].comments[1].chapter, "2") << "a number serves as a chapter";
    EXPECT_EQ(page.posts[1].unlockVariable, "MF.Post02");
    ASSERT_EQ(page.widgets.size(), 2u);
    EXPECT_EQ(page.widgets[0].name, "Mom.Note");
    EXPECT_FALSE(page.widgets[1].expression.empty());
    ASSERT_EQ(scene.feed.size(), 1u);
    EXPECT_EQ(scene.feed[0].requiredVariable, "MF.Ana");
    ASSERT_EQ(scene.gallery.size(), 1u);
    EXPECT_EQ(scene.gallery[0].unlockVariable, "Gallery.Pier");
    EXPECT_THAT(scene.playlist, ElementsAre("harbour-fog", "pier-lights"));
    ASSERT_EQ(scene.alerts.size(), 1u);
    EXPECT_EQ(scene.alerts[0].target, SceneFile::AlertRule::Target::Multimedia);
    // The end is optional, so it must be known to be there before the arrow on the next line.
    ASSERT_TRUE(scene.end.has_value());
    EXPECT_TRUE(scene.end->isLast());
}

TEST(SceneFile, TheStoryFileDefaultsToTheSceneFilesName) {
    engine::Log log;
    SceneFileResult result = content::readSceneFile(
        R"({"scene": "S", "wallpapers": {"default": "w"}, "multimedia": [{"name": "Map"}]})",
        "thornlea.scene.json", log);
    // The input gives no story, wallpaper folder, store or panel title, so the values checked
    // below are the reader's defaults. The story name drops the ".scene" part: thornlea.scene.json
    // leads to thornlea.json.
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(messages(result));
    EXPECT_EQ(result.scene->story, "thornlea.json");
    EXPECT_EQ(result.scene->wallpaperFolder, "Wallpapers");
    EXPECT_EQ(result.scene->store, SceneFile::DefaultStoreAddress);
    EXPECT_EQ(result.scene->multimedia[0].title.in("sr"), "Map") << "a panel is titled by its name";
}

// Each bad file gives exactly these errors: file, place and reason.
struct BadFile {
    // Also becomes the test's name, with each character other than a letter or digit turned into
    // '_', so it must stay unique after that change.
    const char* what;
    const char* body;  // fields after a valid "scene" and "wallpapers"
    // Complete messages in the order the reader reports them; one left out or swapped fails the
    // row.
    std::vector<std::string> errors;
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileThePlaceAndTheReason) {
    const BadFile& bad = GetParam();
    // The opening object is left unclosed and the brace is added at the end, so a body must start
    // with a comma. Changing this prefix moves the column expected by the "field twice" row: the
    // prefix fills columns 1 to 45, and the second "title" key ends at column 68.
    const std::string text =
        std::string(R"({"scene": "S", "wallpapers": {"default": "w"})") + bad.body + "}";
    SceneFileResult result = read(text);
    EXPECT_FALSE(result.ok());
    // Compares whole lists, so an extra follow-on error fails too. The row "alert rule without one
    // target" expects two errors from one rule, which shows that the reader goes on after the
    // first.
    EXPECT_EQ(messages(result), bad.errors);
}

// Places in the messages use an element's own name where it has one, such as contact 'Anna', and
// otherwise its position counted from 1: the second contact without a key is contact #2. Nested
// places are chained from the outside in, as in page, post, comment.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadFile{"wrong type",
                R"(, "contacts": [{"key": "Anna", "conversation": 3}])",
                {"x.scene.json: contact 'Anna': field 'conversation' must be a string, not "
                 "number"}},
        BadFile{"missing field by position",
                R"(, "contacts": [{"key": "Anna"}, {"name": "Bob"}])",
                {"x.scene.json: contact #2: missing field 'key'"}},
        BadFile{"unknown field",
                R"(, "gallery": [{"unlockVariabel": "G", "unlockVariable": "G", "picture": "p"}])",
                {"x.scene.json: gallery item 'G': unknown field 'unlockVariabel'"}},
        BadFile{"field twice",
                R"(, "title": "a", "title": "b")",
                {"x.scene.json: line 1, column 68: field 'title' appears twice in one object"}},
        BadFile{"nested comment",
                R"(, "fanSite": {"pages": [{"name": "Anna", "posts": [{"name": "Post01",
                   "text": "t", "comments": [{"user": "a", "text": "b"}, {"text": "c"}]}]}]})",
                {"x.scene.json: fan-site page 'Anna' post 'Post01' comment #2: missing field "
                 "'user'"}},
        BadFile{"feed of a missing page",
                R"(, "fanSite": {"pages": [{"name": "Anna"}], "feed": [{"page": "Ana"}]})",
                {"x.scene.json: feed source #1: no fan-site page 'Ana'"}},
        BadFile{"alert rule without one target",
                R"(, "alerts": [{"keyword": "x", "app": "gallery", "page": "Anna"}])",
                {"x.scene.json: alert rule #1: give exactly one of 'app', 'page', 'chat', "
                 "'multimedia'",
                 "x.scene.json: alert rule #1: no fan-site page 'Anna'"}},
        BadFile{"alert rule to an unknown app",
                R"(, "alerts": [{"keyword": "x", "app": "mail"}])",
                {"x.scene.json: alert rule #1: no app 'mail' (messages, zuroze, gallery, music "
                 "or settings)"}},
        BadFile{"contact key with an underscore",
                R"(, "contacts": [{"key": "Anna_K"}])",
                {"x.scene.json: contact 'Anna_K': field 'key' must not hold '_' (the contact "
                 "button is '<key>_Chat')"}},
        BadFile{
            "conversation twice",
            R"(, "contacts": [{"key": "A", "conversation": "C"}, {"key": "B", "conversation": "C"}])",
            {"x.scene.json: contact 'B': conversation 'C' is given twice"}},
        BadFile{
            "negative likes",
            R"(, "fanSite": {"pages": [{"name": "P", "posts": [{"name": "a", "text": "t", "likes": -1}]}]})",
            {"x.scene.json: fan-site page 'P' post 'a': field 'likes' must be 0 or more"}},
        BadFile{"empty track",
                R"(, "playlist": ["a", ""])",
                {"x.scene.json: playlist #2: a track must be a name, not an empty text"}},
        BadFile{"store not on the web",
                R"(, "store": "file:///etc/passwd")",
                {"x.scene.json: field 'store' must be an http or https address"}},
        BadFile{"end without a test",
                R"(, "end": {"next": "the end"})",
                {"x.scene.json: end: give exactly one of 'variable', 'condition'"}},
        BadFile{"broken localized texts",
                R"(, "fanSite": {"pages": [{"name": "P", "bio": 3, "posts": [{"name": "a",
                   "text": {"default": "t", "sr": 4},
                   "comments": [{"user": "u", "text": {"": "x"}}]}]}]},
                   "multimedia": [{"name": "M", "text": ["t"]}])",
                {"x.scene.json: fan-site page 'P': a text must be a string or an object of texts "
                 "by language, not number",
                 "x.scene.json: fan-site page 'P' post 'a': the 'sr' text must be a string, not "
                 "number",
                 "x.scene.json: fan-site page 'P' post 'a' comment #1: text in unknown language ''",
                 "x.scene.json: multimedia panel 'M': a text must be a string or an object of "
                 "texts by language, not array"}},
        BadFile{"multimedia named like the gallery link",
                R"(, "multimedia": [{"name": "OpenGallery"}])",
                {"x.scene.json: multimedia panel 'OpenGallery': the name 'OpenGallery' is the "
                 "gallery link's"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "wrong
        // type" becomes wrong_type.
        std::string name;
        for (char c : std::string(info.param.what)) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may hold.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(SceneFile, SyntaxErrorsAndMissingFilesAreOneErrorEach) {
    // Only the start is compared, since the rest of the message after the line number is not fixed
    // by this test.
    EXPECT_THAT(messages(read("{\"scene\": ")),
                ElementsAre(::testing::StartsWith("x.scene.json: parse error at line 1")));
    // This is valid JSON, so it gets past the parser and fails on the type of the top level.
    EXPECT_THAT(messages(read("[]")),
                ElementsAre("x.scene.json: a scene file must be a JSON object, not array"));
    // Uses the overload that takes a path and opens the file itself. The error carries only the
    // file's name, without its directory.
    engine::Log log;
    SceneFileResult missing =
        content::readSceneFile(std::filesystem::path("/nonexistent/none.scene.json"), log);
    EXPECT_THAT(messages(missing), ElementsAre("none.scene.json: cannot read the file"));
}

}  // namespace
