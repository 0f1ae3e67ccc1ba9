/*
 * Runs the save system against a real preferences file in a temporary directory, first with one
 * fixed dialogue runtime and then with scenes that each build their own. A save is only a request
 * until the next frame, when the variables are gathered, written under the slot's key and flushed.
 * A load takes effect at once: it reads the slot, replaces the variables, ends a running
 * conversation and tells the UI. Many tests therefore step a frame between saving and looking, and
 * reopen the file in a second store to see what reached the disk.
 */
#include "engine/dialogue/SaveSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine::dialogue_test {
namespace {

using ::testing::ElementsAre;

// The members are built in the order they are declared, after the engine of the base class: the
// file path needs the directory, the store needs the path and the log, and the save system needs
// the store.
class SaveSystemTest : public DialogueFixture {
protected:
    std::filesystem::path file() const { return dir.path() / "preferences.json"; }

    testing_support::TempDirectory dir;
    KeyValueStore store{file(), engine.log()};
    SaveSystem& saves = SaveSystem::install(engine, store);
};

// Asks for a save in the update of one frame and notes what every update sees.
class SavesInUpdate : public Component {
    PHONESTORY_COMPONENT(SavesInUpdate)
public:
    // The frame whose update asks for the save. Frames are counted from 1 here, so the default of
    // 0 asks for none.
    std::int64_t saveAtFrame = 0;
    std::vector<bool> seen;
    void onUpdate() override {
        SaveSystem& saves = SaveSystem::instance();
        if (engine().time().frameCount == saveAtFrame) {
            saves.saveToSlot(1);
        }
        // Noted after the request, so the entry for the asking frame shows whether a save appears
        // within the same update.
        seen.push_back(saves.hasSavedGameInSlot(1));
    }
};

// Follows one save from the request to the disk and back into the variables.
TEST_F(SaveSystemTest, ASaveIsTakenAtTheNextFrameAndRecordsTheSlotSavedLast) {
    frame();
    variables().setNumber("Chapter", 4);
    saves.saveToSlot(3);
    // Nothing may have happened yet: no slot, no last-slot number, and the UI has not been asked
    // to record its state.
    EXPECT_FALSE(saves.hasSavedGameInSlot(3));
    EXPECT_FALSE(store.hasKey(SaveSystem::LastSlotKey));
    EXPECT_FALSE(ui.saw("record"));
    variables().setNumber("Chapter", 5);  // the data of the save's own frame goes in

    frame();
    EXPECT_TRUE(saves.hasSavedGameInSlot(3));
    EXPECT_EQ(store.getInt(SaveSystem::LastSlotKey, -1), 3);
    EXPECT_TRUE(ui.saw("record"));
    // Flushed: a store read afresh from the file has both.
    Log otherLog;
    // The second store has its own log and reads the file anew, so it cannot be answered from the
    // first store's memory.
    KeyValueStore reread(file(), otherLog);
    EXPECT_TRUE(reread.hasKey(SaveSystem::slotKey(3)));
    EXPECT_EQ(reread.getInt(SaveSystem::LastSlotKey, -1), 3);

    // The load has to bring back 5, the value when the save was taken, not 4 from when it was
    // asked for or 9 from after it.
    variables().setNumber("Chapter", 9);
    ASSERT_TRUE(saves.loadFromSlot(3));
    EXPECT_EQ(variables().getNumber("Chapter"), 5);
}

// Asks for a save when the application quits.
class SavesAtQuit : public Component {
    PHONESTORY_COMPONENT(SavesAtQuit)
public:
    int slot = 0;
    // Asks while the quit is already being broadcast, when no further frame will come to take the
    // save.
    void onQuit() override { SaveSystem::instance().saveToSlot(slot); }
};

// Covers both kinds of late request: slot 3 waits from before the quit and slot 4 is added during
// it. Both must be written, so the waiting saves have to be taken after the components' onQuit has
// run. Slot 4 was asked for last and ends up as the last slot.
TEST_F(SaveSystemTest, AtQuitTheSavesStillWaitingReachTheDisk) {
    engine.createObject("Quitter").addComponent<SavesAtQuit>().slot = 4;
    frame();
    variables().setNumber("Chapter", 6);
    saves.saveToSlot(3);  // asked for in the last frame, its own frame never comes
    engine.broadcastQuit();
    EXPECT_EQ(saves.pendingSaves(), 0u);
    Log otherLog;
    KeyValueStore disk(file(), otherLog);
    ASSERT_TRUE(disk.hasKey(SaveSystem::slotKey(3)));
    EXPECT_TRUE(disk.hasKey(SaveSystem::slotKey(4))) << "asked for in a component's onQuit";
    EXPECT_EQ(disk.getInt(SaveSystem::LastSlotKey, -1), 4);
    variables().setNumber("Chapter", 1);
    ASSERT_TRUE(saves.loadFromSlot(3));
    EXPECT_EQ(variables().getNumber("Chapter"), 6);
}

TEST_F(SaveSystemTest, ASaveAskedForInAnUpdateIsNotThereBeforeTheNextFrame) {
    auto& saver = engine.createObject("Saver").addComponent<SavesInUpdate>();
    saver.saveAtFrame = 3;
    run(0.5);  // frames 1 to 5
    // The request comes in frame 3, which still notes false. Frame 4 notes true, so the save is
    // taken before that frame's updates run.
    EXPECT_THAT(saver.seen, ElementsAre(false, false, false, true, true));
}

TEST_F(SaveSystemTest, LoadingBringsBackVariablesAndChatHistoriesInTheRunningScene) {
    variables().setText("Conversation", "Ana");
    variables().setText("DialogueEntryRecords_Ana", R"({"v":1,"runs":[["Ana",0,1]]})");
    variables().setBoolean("MF.Ana", true);
    saves.saveToSlot(0);
    frame();

    // Each value is changed, removed or added after the save, so what is found later can only have
    // come from the load.
    variables().setText("Conversation", "Mom");
    variables().remove("DialogueEntryRecords_Ana");
    variables().setBoolean("MF.Ana", false);
    variables().setText("Unsaved", "gone after the load");
    manager.startConversation("Mom");
    // Forgets the calls made by starting the conversation, leaving just those of the load to
    // compare.
    ui.journal.clear();

    ASSERT_TRUE(saves.loadFromSlot(0));
    EXPECT_EQ(variables().getText("Conversation"), "Ana");
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Ana"), R"({"v":1,"runs":[["Ana",0,1]]})");
    EXPECT_TRUE(variables().getBoolean("MF.Ana"));
    // A load replaces the whole table. Merging the saved values into it would have kept this one.
    EXPECT_FALSE(variables().exists("Unsaved"));
    EXPECT_FALSE(manager.isConversationActive());
    // The order matters: the old conversation is closed before the UI hears that the game data is
    // new.
    EXPECT_THAT(ui.journal, ElementsAre("close", "replaced"));
}

TEST_F(SaveSystemTest, AnEmptySlotLoadsNothingWithAWarning) {
    variables().setNumber("Chapter", 6);
    EXPECT_FALSE(saves.loadFromSlot(4));
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "Slot 4 holds no saved game"));
    EXPECT_EQ(variables().getNumber("Chapter"), 6);
}

// A slot's content that loadFromSlot has to refuse, with the name used for the test.
struct DamagedSlot {
    const char* name;
    const char* data;
};

class SaveSystemDamaged : public SaveSystemTest,
                          public ::testing::WithParamInterface<DamagedSlot> {};

// A refused load must be free of side effects: the variables, the running conversation and the
// stored text stay as they were, so the slot's data is not lost.
TEST_P(SaveSystemDamaged, ADamagedSlotChangesNothingAndIsKept) {
    // Written straight into the store, because saveToSlot could not produce such data.
    store.setString(SaveSystem::slotKey(2), GetParam().data);
    variables().setNumber("Chapter", 6);
    manager.startConversation("Ana");

    EXPECT_FALSE(saves.loadFromSlot(2));
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "slot 2"));
    EXPECT_EQ(variables().getNumber("Chapter"), 6);
    EXPECT_TRUE(manager.isConversationActive());
    EXPECT_TRUE(saves.hasSavedGameInSlot(2));
    EXPECT_EQ(store.getString(SaveSystem::slotKey(2)), GetParam().data);
}

// The first row lacks its closing brace, and the next ones each break one demand on the object:
// format, version, scene or variables. DamagedVariables holds a good Chapter of 2 before the bad
// entry; Chapter staying 6 shows that the variables are checked as a whole before any is applied.
// The last row is Lua code, which must be refused as data and not run.
INSTANTIATE_TEST_SUITE_P(
    SaveSystem, SaveSystemDamaged,
    ::testing::Values(
        DamagedSlot{"NotJson", R"({"format": "phonestory.savedgame")"},
        DamagedSlot{"NotAnObject", "[1, 2]"},
        DamagedSlot{"OtherFormat",
                    R"({"format": "other", "version": 1, "scene": "", "variables": {}})"},
        DamagedSlot{"NewerVersion", R"({"format": "phonestory.savedgame", "version": 2,
                                        "scene": "", "variables": {}})"},
        DamagedSlot{"NoScene", R"({"format": "phonestory.savedgame", "version": 1,
                                   "variables": {}})"},
        DamagedSlot{"NoVariables",
                    R"({"format": "phonestory.savedgame", "version": 1, "scene": ""})"},
        DamagedSlot{"DamagedVariables", R"({"format": "phonestory.savedgame", "version": 1,
            "scene": "", "variables": {"format": "phonestory.variables", "version": 1,
            "variables": {"Chapter": 2, "Bad": [1]}}})"},
        DamagedSlot{"LuaInsteadOfData", R"(Variable["Chapter"] = 99)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, DeletingRemovesTheSlotAndASaveStillWaitingForItsFrame) {
    saves.saveToSlot(5);
    frame();
    ASSERT_TRUE(saves.hasSavedGameInSlot(5));
    saves.deleteSavedGameInSlot(5);
    EXPECT_FALSE(saves.hasSavedGameInSlot(5));
    Log otherLog;
    // The deletion is on the disk without a further frame, unlike a save.
    EXPECT_FALSE(KeyValueStore(file(), otherLog).hasKey(SaveSystem::slotKey(5)));

    // The first save left its number here. With the key gone, a save of slot 6 that was still
    // taken would show by writing it again.
    store.deleteKey(SaveSystem::LastSlotKey);
    saves.saveToSlot(6);
    saves.deleteSavedGameInSlot(6);
    frame();
    EXPECT_FALSE(saves.hasSavedGameInSlot(6));
    EXPECT_FALSE(store.hasKey(SaveSystem::LastSlotKey));
}

TEST_F(SaveSystemTest, ResettingTheGameStateStartsAFreshGameAndKeepsTheSlots) {
    saves.saveToSlot(1);
    frame();
    int resets = 0;
    // The connection is held in a variable so that the listener stays connected for the length of
    // the test.
    Connection c = saves.gameReset().connect([&] { ++resets; });
    variables().setNumber("Chapter", 5);
    manager.startConversation("Ana");
    // Still waiting when the reset comes. Were it taken afterwards, it would store the fresh game
    // as if the player had saved it.
    saves.saveToSlot(2);

    saves.resetGameState();
    // 1 is the value the story gives Chapter at the start, so the variables are set back and not
    // just emptied.
    EXPECT_EQ(variables().getNumber("Chapter"), 1);
    EXPECT_FALSE(manager.isConversationActive());
    EXPECT_TRUE(ui.saw("replaced"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(saves.pendingSaves(), 0u);
    frame();
    EXPECT_FALSE(saves.hasSavedGameInSlot(2));
    EXPECT_TRUE(saves.hasSavedGameInSlot(1));
}

// Saving, loading and asking all turn down a negative slot, and the refused save does not stay in
// the queue.
TEST_F(SaveSystemTest, SlotNumbersBelowZeroAreRefused) {
    saves.saveToSlot(-1);
    frame();
    EXPECT_EQ(saves.pendingSaves(), 0u);
    EXPECT_FALSE(saves.loadFromSlot(-1));
    EXPECT_FALSE(saves.hasSavedGameInSlot(-1));
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "slots are numbered from 0"));
}

// With no DialogueManager there are no variables to gather. The save is dropped with an error, and
// the last-slot number is not written for a slot that does not exist.
TEST(SaveSystemWithoutRuntime, ASaveWithoutADialogueRuntimeStoresNothing) {
    Engine engine;
    testing_support::TempDirectory dir;
    KeyValueStore store(dir.path() / "preferences.json", engine.log());
    SaveSystem& saves = SaveSystem::install(engine, store);
    EXPECT_EQ(&SaveSystem::instance(), &saves);
    saves.saveToSlot(0);
    engine.step(0.1);
    EXPECT_FALSE(saves.hasSavedGameInSlot(0));
    EXPECT_FALSE(store.hasKey(SaveSystem::LastSlotKey));
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "no dialogue runtime"));
}

// Asking for an instance that was not installed throws, so code that can do without one has to
// call hasInstance first.
TEST(SaveSystemWithoutRuntime, NoSaveSystemIsANullReference) {
    Engine engine;
    EXPECT_FALSE(SaveSystem::hasInstance());
    EXPECT_THROW(SaveSystem::instance(), NullReferenceError);
}

// Scenes ---------------------------------------------------------------------------------

class SaveSystemScenes : public ::testing::Test {
protected:
    // Registers two scenes that each create their own manager and UI. Nothing is loaded yet, so a
    // test has to load a scene before it calls variables().
    SaveSystemScenes() {
        for (const char* name : {"Title", "Gameplay"}) {
            engine.registerScene(name, [](Engine& e) {
                auto& manager = e.createObject("Dialogue Manager").addComponent<DialogueManager>();
                manager.setDatabase(smallStory());
                e.createObject("UI").addComponent<RecordingUI>();
            });
        }
        saves.setSceneList({"Title", "Gameplay"});
        // Released below because the local connection would otherwise end with the constructor,
        // and the tests need the listener to go on filling loads.
        Connection c = saves.sceneLoaded().connect([this](const std::string& name, int index) {
            loads.push_back({name, index});
        });
        c.release();
    }
    // Looked up on each call, since loading a scene brings a new manager and a kept reference
    // would belong to the old scene.
    VariableTable& variables() { return DialogueManager::instance().variables(); }

    Engine engine;
    testing_support::TempDirectory dir;
    KeyValueStore store{dir.path() / "preferences.json", engine.log()};
    SaveSystem& saves = SaveSystem::install(engine, store);
    std::vector<std::pair<std::string, int>> loads;
};

TEST_F(SaveSystemScenes, ScenesLoadByNameOrIndexAndAreAnnounced) {
    int changes = 0;
    Connection c = saves.sceneChanging().connect([&] { ++changes; });
    // The number counts from 0 in the list given to setSceneList, so index 1 is Gameplay.
    saves.loadScene("index:1");
    EXPECT_EQ(engine.activeScene().name(), "Gameplay");
    saves.loadScene("Title");
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, int>>{{"Gameplay", 1}, {"Title", 0}}));
    EXPECT_EQ(changes, 2);

    // The list has two names, so 2 is past its end; x is not a number; Credits is not registered.
    // Each gives one error and is refused before sceneChanging is announced, so the count stays at
    // 2.
    saves.loadScene("index:2");
    saves.loadScene("index:x");
    saves.loadScene("Credits");
    EXPECT_EQ(engine.activeScene().name(), "Title");
    EXPECT_EQ(engine.log().count(LogLevel::Error), 3u);
    EXPECT_EQ(changes, 2);
}

TEST_F(SaveSystemScenes, RestartingResetsTheGameAndLoadsTheScene) {
    saves.loadScene("Title");
    variables().setNumber("Chapter", 8);
    saves.restartGame("Gameplay");
    EXPECT_EQ(engine.activeScene().name(), "Gameplay");
    EXPECT_EQ(variables().getNumber("Chapter"), 1);
}

TEST_F(SaveSystemScenes, LoadsStayInTheRunningSceneUnlessAskedToRestoreTheSavedOne) {
    saves.loadScene("Gameplay");
    variables().setNumber("Chapter", 3);
    saves.saveToSlot(0);
    engine.step(0.1);
    // Title starts with variables of its own, so the 3 found after the load has come from the slot
    // and not from the scene before.
    saves.loadScene("Title");

    ASSERT_TRUE(saves.loadFromSlot(0));
    EXPECT_EQ(engine.activeScene().name(), "Title");
    EXPECT_EQ(variables().getNumber("Chapter"), 3);

    // Set back to another value so that the second load has something to change.
    variables().setNumber("Chapter", 1);
    saves.restoreSceneOnLoad = true;
    int loaded = -1;
    Connection c = saves.loaded().connect([&](int slot) { loaded = slot; });
    // The scene has to be loaded before the variables are applied; in the other order the new
    // scene's manager would start without them.
    ASSERT_TRUE(saves.loadFromSlot(0));
    EXPECT_EQ(engine.activeScene().name(), "Gameplay");
    EXPECT_EQ(variables().getNumber("Chapter"), 3);  // applied in the loaded scene
    EXPECT_EQ(loaded, 0);
}

TEST_F(SaveSystemScenes, ASaveOfASceneTheGameLacksIsLoadedInTheRunningOneWithAWarning) {
    saves.loadScene("Gameplay");
    variables().setNumber("Chapter", 5);
    saves.saveToSlot(0);
    engine.step(0.1);
    std::string slot = store.getString(SaveSystem::slotKey(0));
    // Matches the saved text exactly, with no space after the colon. If the writer's spacing
    // changed, find would return npos and replace would throw std::out_of_range.
    const std::string saved = R"("scene":"Gameplay")";
    slot.replace(slot.find(saved), saved.size(), R"("scene":"Epilogue")");
    store.setString(SaveSystem::slotKey(0), slot);
    saves.loadScene("Title");

    saves.restoreSceneOnLoad = true;
    // A missing scene does not cost the player the saved variables: the load still succeeds and
    // just the scene change is left out.
    ASSERT_TRUE(saves.loadFromSlot(0));
    EXPECT_EQ(engine.activeScene().name(), "Title");
    EXPECT_EQ(variables().getNumber("Chapter"), 5);
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "scene 'Epilogue', which this game"));
}

}  // namespace
}  // namespace engine::dialogue_test
