// A scene whose story file has an error: the phone says what is wrong, as it does for a
// broken scene file, instead of starting empty.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/phonekit/SceneCatalog.h"
#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

class BrokenStory : public PhoneSceneTest {};

TEST_F(BrokenStory, AStoryWithAnErrorShowsItsFilePlaceAndReasonOnThePhone) {
    const std::filesystem::path shipped = content::SceneCatalog::storyDirectory();
    // The story is broken in a copy under dir_, so the shipped file stays as it is; the scene file
    // goes along unchanged.
    const std::filesystem::path copy = dir_ / "story";
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file(shipped / "marrowgate.scene.json", copy / "marrowgate.scene.json");
    nlohmann::json story = nlohmann::json::parse(std::ifstream(shipped / "marrowgate.json"));
    // The links become an array holding one number, which is searched for again in the message
    // below.
    story["conversations"][0]["entries"][0]["links"] = {4242};
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the directory is handed to registerScenes().
    std::ofstream(copy / "marrowgate.json") << story.dump(2);
    content::SceneCatalog::registerScenes(engine, copy);

    start();
    const std::string shown = get<engine::ui::RichLabel>("Errors").text();
    EXPECT_NE(shown.find("This scene's story file has errors"), std::string::npos) << shown;
    // Read from the story itself, so the expected message follows the title if the story is
    // edited.
    const std::string title = story["conversations"][0]["title"];
    EXPECT_NE(shown.find("marrowgate.json: conversation '" + title + "' entry 0: "),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("4242"), std::string::npos) << shown;
    EXPECT_EQ(search(engine.activeScene().root(0), "Messages"), nullptr)
        << "no phone is built on a broken story";
}

}  // namespace
}  // namespace contenttest
