/*
 * Runs checkStoryData in two ways: over the scenes in the content folder, where it must report
 * nothing, and over small pairs of story and scene text, each of which must give a stated problem.
 * The first way reads a scene file from disk, follows the story name in it to the database beside
 * it, and keeps the pair only when both loaded. The second hands text straight to the same
 * readers. Both pass contentRoot() to the check, so files on disk are looked up in the same tree.
 */
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/phonekit/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/dialogue/StoryLoader.h"
#include "tests/content/StoryDataCheck.h"

namespace {

using contenttest::SceneData;
using ::testing::HasSubstr;

// Without the environment variable the path is relative ("./content"), so the tests must then run
// from the folder that holds content/.
std::filesystem::path contentRoot() {
    const char* source = std::getenv("PHONESTORY_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

std::vector<std::string> errorsOf(const std::vector<engine::StoryError>& errors) {
    std::vector<std::string> out;
    for (const engine::StoryError& error : errors) {
        out.push_back(error.file + ": " + error.place + ": " + error.reason);
    }
    return out;
}

/// Every scene file under content/story with its story, each read without error.
std::vector<SceneData> shippedScenes() {
    std::vector<SceneData> scenes;
    // The iterator throws when the folder does not exist, does not enter subfolders and gives
    // files in no fixed order, so callers must not depend on the order of the result.
    for (const auto& file : std::filesystem::directory_iterator(contentRoot() / "story")) {
        const std::string name = file.path().filename().string();
        // Compares the end of the whole file name, because extension() would give just ".json" and
        // could not tell a scene from the stories in the same folder.
        if (!name.ends_with(".scene.json")) {
            continue;
        }
        engine::Log log;
        content::SceneFileResult scene = content::readSceneFile(file.path(), log);
        // EXPECT and not ASSERT: an ASSERT cannot be used in a function that returns a value, and
        // the remaining scenes are still worth reading after one fails.
        EXPECT_THAT(errorsOf(scene.errors), ::testing::IsEmpty()) << name;
        if (!scene.ok()) {
            continue;
        }
        // The story name in a scene is relative to the scene file's own folder, not to the working
        // directory.
        engine::StoryLoadResult story =
            engine::loadStoryFile(file.path().parent_path() / scene.scene->story, log);
        EXPECT_THAT(errorsOf(story.errors), ::testing::IsEmpty()) << scene.scene->story;
        if (story.database) {
            // Scene and story are copied out, since both results end with this turn of the loop.
            scenes.push_back({name, scene.scene->story, *scene.scene, *story.database});
        }
    }
    return scenes;
}

TEST(StoryDataTest, ShippedScenesHaveNoDanglingNamesAndBothLanguages) {
    const std::vector<SceneData> scenes = shippedScenes();
    // All names are gathered before any scene is checked, because a scene's end may name one that
    // comes later in the list.
    std::set<std::string> names;
    for (const SceneData& data : scenes) {
        names.insert(data.scene.scene);
    }
    // Demands the exact set, so a scene that is added, renamed or failed to load shows up here. It
    // also keeps an empty list from passing, as the loop below would then check nothing.
    EXPECT_EQ(names,
              (std::set<std::string>{"Marrowgate Scene", "Thornlea Scene", "Ashgrove Room"}));
    for (const SceneData& data : scenes) {
        SCOPED_TRACE(data.sceneFileName);
        EXPECT_THAT(contenttest::checkStoryData(data, contentRoot()), ::testing::IsEmpty());
        // The comparison includes the order: "en" must come first, as the first language is the
        // one of the default text.
        EXPECT_EQ(data.story.languages, (std::vector<std::string>{"en", "sr"}));
        // ASSERT, because the next lines dereference the end; a scene without one stops the test
        // here.
        ASSERT_TRUE(data.scene.end.has_value());
        // `next` is matched against the scene names inside the files, not against file names. The
        // last scene is exempt.
        EXPECT_TRUE(data.scene.end->isLast() || names.contains(data.scene.end->next))
            << "next scene '" << data.scene.end->next << "'";
    }
}

/// A small scene whose story and scene file each case spoils in one place.
struct BrokenCase {
    // Also becomes the test's name, so it must stay unique once its spaces are turned into
    // underscores.
    const char* what;
    const char* story;
    const char* scene;
    // Matched as a substring, so the file name in front may be left out.
    const char* problem;
};

// The title "Ana" matches the contact key in GoodScene, the line has both languages and the script
// sets a declared variable, so a case built on this story can put its fault in the scene alone.
constexpr const char* GoodStory = R"js({
  "languages": ["en", "sr"],
  "actors": [{"id": 1, "name": "Me", "isPlayer": true}, {"id": 2, "name": "Ana"}],
  "variables": [{"name": "Seen", "type": "boolean"}],
  "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [
    {"id": 0, "text": {"default": "Hi", "sr": "Zdravo"}, "script": "Variable[\"Seen\"] = true"}]}]
})js";
// Stories paired with this scene need a conversation titled "Ana", or its one contact adds a
// problem of its own.
constexpr const char* GoodScene = R"js({
  "scene": "Check Scene", "wallpapers": {"default": "none"},
  "contacts": [{"key": "Ana"}]
})js";

class StoryDataCheckTest : public ::testing::TestWithParam<BrokenCase> {};

// Both readers must accept the spoiled data, as these faults appear only when story and scene are
// compared; a case that fails to load stops at the ASSERTs.
TEST_P(StoryDataCheckTest, FindsTheFault) {
    const BrokenCase& c = GetParam();
    engine::Log log;
    engine::StoryLoadResult story = engine::loadStory(c.story, "check.json", log);
    content::SceneFileResult scene = content::readSceneFile(c.scene, "check.scene.json", log);
    ASSERT_TRUE(story.database.has_value()) << ::testing::PrintToString(errorsOf(story.errors));
    ASSERT_TRUE(scene.ok()) << ::testing::PrintToString(errorsOf(scene.errors));
    const std::vector<std::string> problems = contenttest::checkStoryData(
        {"check.scene.json", "check.json", *scene.scene, *story.database}, contentRoot());
    // Contains lets a case raise further problems beside the expected one.
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr(c.problem)));
}

// A fault in the story is paired with GoodScene, a fault in the scene with GoodStory. In the
// unreached case, for example, "Lost" shares its actor with "Ana", but no contact has that key and
// no entry links to it, so it is reported.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoryDataCheckTest,
    ::testing::Values(
        BrokenCase{"undeclared variable in a condition",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [
                         {"id": 0, "condition": "Variable[\"Sen\"]"}]}]})js",
                   GoodScene,
                   "check.json: conversation 'Ana' entry 0: variable 'Sen' is not declared"},
        BrokenCase{"undeclared unlock variable", GoodStory,
                   R"js({"scene": "Check Scene", "wallpapers": {"default": "none"},
                       "contacts": [{"key": "Ana"}],
                       "gallery": [{"unlockVariable": "G.Nope", "picture": "x"}]})js",
                   "gallery item 'G.Nope': variable 'G.Nope' is not declared"},
        BrokenCase{"conversation nobody reaches",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [
                         {"id": 1, "title": "Ana", "actor": 2, "entries": [{"id": 0}]},
                         {"id": 2, "title": "Lost", "actor": 2, "entries": [{"id": 0}]}]})js",
                   GoodScene,
                   "conversation 'Lost': no contact of the scene and no link leads to it"},
        BrokenCase{"contact without its conversation", GoodStory,
                   R"js({"scene": "Check Scene", "wallpapers": {"default": "none"},
                       "contacts": [{"key": "Ana"}, {"key": "Bob"}]})js",
                   "contact 'Bob': no conversation 'Bob'"},
        BrokenCase{"link to a missing panel",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [
                         {"id": 0, "text": {"default": "<link=\"Map\">map</link>", "sr": "x"}}]}]})js",
                   GoodScene, "link to missing multimedia panel 'Map'"},
        BrokenCase{"inline picture that is not in the gallery",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [
                         {"id": 0, "text": {"default": "<link=\"ID\"><sprite=\"nope\" index=0></link>",
                                            "sr": "<sprite name=\"nope\">"}}]}]})js",
                   GoodScene, "inline picture 'nope' is not a gallery picture of 'Check Scene'"},
        BrokenCase{"line without its Serbian text",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [
                         {"id": 0, "text": "Hi"}]}]})js",
                   GoodScene, "conversation 'Ana' entry 0: no text in language 'sr'"},
        BrokenCase{"text-table field in one language only",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [{"id": 0}]}],
                       "textTables": {"Settings": {"en": "English"}}})js",
                   GoodScene, "text table 'Settings' field 'en': no text in language 'sr'"},
        BrokenCase{"alert that names nothing",
                   R"js({"languages": ["en", "sr"], "actors": [{"id": 2, "name": "Ana"}],
                       "conversations": [{"id": 1, "title": "Ana", "actor": 2, "entries": [
                         {"id": 0, "script": "ShowAlert(\"Anakin posted\")"}]}]})js",
                   GoodScene, "alert 'Anakin posted' names no target"},
        BrokenCase{"picture and track not on disk", GoodStory,
                   R"js({"scene": "Check Scene", "wallpapers": {"default": "none"},
                       "contacts": [{"key": "Ana"}], "playlist": ["silence"]})js",
                   "playlist: no track 'music/silence.ogg'"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest allows only letters, digits and underscores here: "undeclared unlock
        // variable" becomes "undeclared_unlock_variable".
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can hold.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

}  // namespace
