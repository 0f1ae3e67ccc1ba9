/*
 * Plays the shipped scene the way a user would: objects are tapped by name, run() moves the
 * engine's time on, and the tests then read back what is shown, played and stored. The fixture's
 * constructor starts the scene, so each test body begins with it running. The waits matter, since
 * chat lines, music and the autosave need engine time to arrive. Each test also requires errors()
 * to be empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SaveSlots/SaveHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

namespace ui = engine::ui;
using Bubbles = std::vector<std::string>;

class MarrowgateSceneTest : public PhoneSceneTest {
protected:
    MarrowgateSceneTest() { start(); }
    bool chatShown() { return shown("Chat Screen"); }
    void openChat(const char* contact) {
        openApp("Messages");
        tap(std::string(contact) + "_Chat");
        run(4.0);  // the first line comes after a pause and types out
    }
};

TEST_F(MarrowgateSceneTest, StartsFirstAndRunsWithoutErrors) {
    // Stops the test here when no scene is registered, as front() below needs at least one.
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), content::MarrowgateSceneName);
    EXPECT_EQ(engine.activeScene().name(), content::MarrowgateSceneName);
    run(5.0);
    EXPECT_EQ(errors(), "");
    EXPECT_TRUE(runtime().database().conversations.size() >= 2) << "the story file loads";
    EXPECT_TRUE(shown("Home Screen"));
    EXPECT_FALSE(chatShown());
    EXPECT_EQ(get<ui::RichLabel>("Status Bar/Time").text(), "9:40 PM");
    EXPECT_TRUE(find("AutoSave Notice").activeSelf()) << "no saved game yet";
    // The sprite is dereferenced on the next line, so a missing one has to end the test first.
    ASSERT_NE(get<ui::Image>("Wallpaper").sprite, nullptr);
    EXPECT_EQ(get<ui::Image>("Wallpaper").sprite->name(), Marrowgate::defaultWallpaper);
    for (const char* app : {"Messages", "ZuRoze", "Gallery", "Music", "Settings"}) {
        EXPECT_TRUE(shown(std::string(app) + " App")) << app;
    }
}

TEST_F(MarrowgateSceneTest, TappingAContactOpensItsChatAndBackLeavesIt) {
    openChat(Marrowgate::firstContact);
    EXPECT_TRUE(chatShown());
    // The whole list is compared, so a second bubble arriving before the player has answered fails
    // as well.
    EXPECT_EQ(bubbles(), (Bubbles{Marrowgate::firstLine}));
    EXPECT_EQ(get<ui::Label>("Chat Title").text(), Marrowgate::firstContact);
    // answer(0) needs a first response button to exist.
    ASSERT_GE(chat().responseButtons().size(), 1u);

    answer(0);
    // More than two means the first line and at least two further bubbles once the answer is
    // given.
    EXPECT_GT(bubbles().size(), 2u);
    tap("Chat Screen/Header/Back");
    EXPECT_FALSE(chatShown());
    EXPECT_TRUE(shown("Messages Screen")) << "back one screen: the contact list";
    EXPECT_FALSE(runtime().isConversationActive());
    // The record's name is the prefix with the contact's name appended, and it must outlast the
    // conversation that was just left.
    EXPECT_TRUE(
        variables().exists(std::string("DialogueEntryRecords_") + Marrowgate::firstContact));
    EXPECT_EQ(errors(), "");
}

TEST_F(MarrowgateSceneTest, MusicPlaysOneOfTheScenesTracksOnTheMusicGroup) {
    run(2.0);
    auto& source = get<engine::AudioSource>("Music");
    EXPECT_TRUE(source.isPlaying());
    ASSERT_NE(source.clip(), nullptr);
    EXPECT_EQ(source.outputGroup(),
              engine.service<engine::AudioSystem>().mixer().findGroup("Music"));
    EXPECT_EQ(errors(), "");
}

TEST_F(MarrowgateSceneTest, AnAutosaveIsLoadedAtTheNextStartWithOneMusicPlayer) {
    openChat(Marrowgate::firstContact);
    answer(0);
    run(61.0);  // one autosave period
    auto* helper = engine.findFirst<SaveHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->HasAnySavedGame());

    // The same engine loads the scene a second time, so objects kept from the first load are still
    // there; that is how a second music player could come about.
    engine.loadScene(content::MarrowgateSceneName);
    run(1.0);  // the boot step loads the autosave 0.15 s in
    EXPECT_FALSE(find("AutoSave Notice").activeSelf()) << "a game is saved now";
    EXPECT_TRUE(
        variables().exists(std::string("DialogueEntryRecords_") + Marrowgate::firstContact));
    int players = 0;
    for (std::size_t i = 0; i < engine.keptObjects().rootCount(); ++i) {
        // The comparison adds 1 for a kept root named "Music" and 0 for any other.
        players += engine.keptObjects().root(i).name() == "Music";
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace contenttest
