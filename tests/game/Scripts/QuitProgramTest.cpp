/*
 * Tests the quit step, which saves slot 0 directly through the save system, waits 1.5 seconds and
 * then finishes the Android task. build() creates the scene with the quit component, and tests
 * move time on with frame() and run() to look before and after the wait. restart() stands for the
 * next launch by building a scene with the boot component, which shows how the quit save fares
 * against pruning and loading. Saves are taken in a later frame than the one that asks for them,
 * so a frame has to pass before a slot is checked.
 */
#include "Scripts/QuitProgram.h"

#include <algorithm>

#include "PhoneScene.h"
#include "Scripts/LoadSettings.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::Ref;

class QuitProgramTest : public gametest::PhoneFixture {
protected:
    // Set before a scene exists, because the component looks at the platform while its scene
    // starts.
    QuitProgramTest() { engine.application().setPlatform(engine::RuntimePlatform::Android); }

    void build() {
        buildPhone([this](engine::Engine& e) {
            auto& button = engine::ui::makeButton(*canvas, {.name = "Quit", .text = "Quit"});
            quitButton = button.object();
            auto& q = e.createObject("Quit Program").addComponent<QuitProgram>();
            q.quitbutton = quitButton;
            quit = q;
        });
        frame();
    }

    /// The next start of the game: a scene with the boot step, run past its first load.
    void restart() {
        buildPhone([this](engine::Engine& e) {
            auto& boot = e.createObject("Boot").addComponent<LoadSettings>();
            boot.sc = canvas->object().getComponent<engine::ui::CanvasScaler>();
            boot.saveHelper = saveHelper;
        });
        run(0.3);
    }

    // The clock is set first, as the helper's save is stamped with the local time; the frame lets
    // the save be taken.
    void autosaveAt(int slot, int h, int m, int s) {
        localClock().set(engine::DateTime(2025, 3, 7, h, m, s));
        saveHelper->SaveGame(slot);
        frame();
    }

    int finishes() { return device().finishCount(); }

    Ref<QuitProgram> quit;
    Ref<engine::SceneObject> quitButton;
};

TEST_F(QuitProgramTest, QuitSavesSlotZeroPastTheHelperThenFinishesTheTask) {
    build();
    autosaveAt(0, 10, 2, 0);
    const std::string summary = store().getString("savedgame_0_summary");
    const std::string details = store().getString("savedgame_0_details");
    // Moves the last saved slot to 4, so finding 0 there later proves that quitting recorded it.
    saveHelper->SaveGame(4);
    frame();
    ASSERT_EQ(store().getInt("savedgame_lastSlotNum", -1), 4);
    // The helper has saved twice by now; clearing the log makes its line count only if quitting
    // goes through it.
    log().clear();

    localClock().set(engine::DateTime(2025, 3, 7, 10, 3, 30));
    variables().setNumber("Chapter", 6);
    quit->startSaving();
    frame();
    EXPECT_EQ(store().getInt("savedgame_lastSlotNum", -1), 0) << "recorded by the save system";
    EXPECT_EQ(store().getString("savedgame_0_summary"), summary) << "the old stamp stays";
    EXPECT_EQ(store().getString("savedgame_0_details"), details);
    EXPECT_FALSE(log().contains("Snimam u save helperu")) << "the helper is bypassed";

    // One frame plus 1.4 s is still short of the 1.5 s wait; the next 0.2 s goes past it.
    run(1.4);
    EXPECT_EQ(finishes(), 0) << "the save gets 1.5 s";
    run(0.2);
    EXPECT_EQ(finishes(), 1);
    EXPECT_EQ(device().openHandles(), 0u);
    EXPECT_TRUE(device().releasedLastAcquiredFirst());
    const auto journal = device().journalText();
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const std::string& line) {
        return line.find("finishAndRemoveTask()") != std::string::npos;
    }));

    // Put back to 1 so that the 6 can only come out of slot 0.
    variables().setNumber("Chapter", 1);
    saveHelper->LoadGame(0);
    EXPECT_EQ(variables().getNumber("Chapter"), 6) << "slot 0 holds the quit save";
}

TEST_F(QuitProgramTest, EveryPressStartsItsOwnSaveAndFinish) {
    build();
    quit->startSaving();
    run(0.5);
    quit->startSaving();
    // The first save was taken during the 0.5 s, so only the second is still waiting.
    EXPECT_EQ(saves().pendingSaves(), 1u);
    // The first finish is due at 1.5 s and the clock now stands at 1.6 s. The second press came at
    // 0.5 s, so its finish is due at 2.0 s and falls in the next run.
    run(1.1);
    EXPECT_EQ(finishes(), 1);
    run(0.5);
    EXPECT_EQ(finishes(), 2) << "the second reaches an activity that is already finishing";
}

TEST_F(QuitProgramTest, DeactivatingDuringTheWaitStopsTheFinishButNotTheSave) {
    build();
    quit->startSaving();
    // Gives the save its frame before the object goes; only the wait is left to be stopped.
    frame();
    quit->object().setActive(false);
    run(2.0);
    EXPECT_EQ(finishes(), 0);
    EXPECT_TRUE(saves().hasSavedGameInSlot(0));
}

TEST_F(QuitProgramTest, AFailingAndroidCallIsLoggedAndEveryHandleIsReleased) {
    build();
    device().failCall("finishAndRemoveTask");
    quit->startSaving();
    run(1.6);
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "injected failure of finishAndRemoveTask"));
    EXPECT_EQ(device().openHandles(), 0u);
    EXPECT_TRUE(device().releasedLastAcquiredFirst());
    EXPECT_TRUE(saves().hasSavedGameInSlot(0));
}

TEST_F(QuitProgramTest, OnlyAWebPlayerHidesTheQuitButtonFromTheFirstFrame) {
    struct Case {
        engine::RuntimePlatform platform;
        bool shown;
    };
    for (const Case c : {Case{engine::RuntimePlatform::WebPlayer, false},
                         Case{engine::RuntimePlatform::Android, true},
                         Case{engine::RuntimePlatform::Desktop, true}}) {
        // build() follows each platform change, since the button is hidden or kept when the scene
        // starts.
        engine.application().setPlatform(c.platform);
        build();
        EXPECT_EQ(quitButton->activeSelf(), c.shown) << static_cast<int>(c.platform);
        EXPECT_EQ(quit->IsWebGL(), c.platform == engine::RuntimePlatform::WebPlayer);
    }
}

// Times are hour, minute, second. quitAt moves the clock for the quit, but the quit save leaves
// slot 0's old stamp in place, so pruning compares slot0 with slot9.
struct NextStartCase {
    const char* name;
    int slot0[3];  // last helper save of slot 0, h m s
    int slot9[3];  // h < 0: slot 9 empty
    int quitAt[3];
    bool slot0Kept;
    bool slot9Kept;
};

class QuitNextStartTest : public QuitProgramTest,
                          public ::testing::WithParamInterface<NextStartCase> {};

// The boot step never prunes the slot saved last, so the quit save always survives it and is
// what the next start loads, whichever autosave has the later stamp.
TEST_P(QuitNextStartTest, TheQuitSaveIsLoadedAtTheNextStart) {
    const NextStartCase& c = GetParam();
    build();
    // Chapters 2, 3 and 8 mark the slot 0 autosave, the slot 9 autosave and the quit save, so the
    // chapter after the restart tells which one was loaded.
    variables().setNumber("Chapter", 2);
    autosaveAt(0, c.slot0[0], c.slot0[1], c.slot0[2]);
    if (c.slot9[0] >= 0) {
        variables().setNumber("Chapter", 3);
        autosaveAt(9, c.slot9[0], c.slot9[1], c.slot9[2]);
    }
    localClock().set(engine::DateTime(2025, 3, 7, c.quitAt[0], c.quitAt[1], c.quitAt[2]));
    variables().setNumber("Chapter", 8);
    quit->startSaving();
    run(1.6);
    ASSERT_EQ(finishes(), 1);

    restart();
    EXPECT_EQ(saves().hasSavedGameInSlot(0), c.slot0Kept);
    EXPECT_EQ(saves().hasSavedGameInSlot(9), c.slot9Kept);
    EXPECT_TRUE(log().contains("Loadujem najsveziji save"));
    EXPECT_EQ(variables().getNumber("Chapter"), 8) << "the quit save";
}

// In "Slot9Later" 10:03 is later than 10:02, so slot 9 is pruned. In "Slot0Later" slot 0 has the
// later stamp but was saved last, so both stay. In "NoSlot9" there is nothing to compare.
INSTANTIATE_TEST_SUITE_P(
    Stamps, QuitNextStartTest,
    ::testing::Values(
        NextStartCase{"Slot9Later", {10, 2, 0}, {10, 3, 0}, {10, 3, 30}, true, false},
        // Slot 0's old stamp is the later one: it would be pruned with the quit save in it.
        NextStartCase{"Slot0Later", {10, 4, 0}, {10, 3, 0}, {10, 4, 30}, true, true},
        NextStartCase{"NoSlot9", {10, 4, 0}, {-1, 0, 0}, {10, 4, 30}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
