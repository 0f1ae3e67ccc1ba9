/*
 * Checks the save helper on a phone scene whose clock stands still until a test moves it, so
 * summary texts can be compared letter by letter. SaveGame writes the summary, details and
 * last-slot keys to the store during the call, while the save system takes the game itself a frame
 * later. That is why a frame() stands between a save and a question about the slot. Slot arguments
 * and key names count from 0, the texts shown count from 1 by default.
 */
#include "SaveSlots/SaveHelper.h"

#include "PhoneScene.h"
#include "Scripts/FlushedStore.h"

namespace {

class SaveHelperTest : public gametest::PhoneFixture {
protected:
    SaveHelperTest() {
        buildPhone();
        frame();
    }
    SaveHelper& helper() { return *saveHelper; }
};

TEST_F(SaveHelperTest, SummaryFormsFollowTheSlotFormatAndTheTimeSetting) {
    EXPECT_EQ(helper().GetCurrentSummary(0), "Slot 1\nTime: 3/7/2025 2:05:09 PMK14:05:09");
    // Eight characters reach to the line break, so the number is compared whole: slot 9 counted
    // from 1 gives "Slot 10", and counted from 0 below gives "Slot 9", one character shorter.
    EXPECT_EQ(helper().GetCurrentSummary(9).substr(0, 8), "Slot 10\n");
    helper().slotFormatInSummary = SaveHelper::SlotFormatInSummary::CountFrom0;
    EXPECT_EQ(helper().GetCurrentSummary(9).substr(0, 7), "Slot 9\n");
    helper().slotFormatInSummary = SaveHelper::SlotFormatInSummary::Omit;
    EXPECT_EQ(helper().GetCurrentSummary(3), "Time: 3/7/2025 2:05:09 PMK14:05:09");
    helper().includeTimeInSummary = false;
    // With both parts switched off nothing is left, not even a line break; the break appears only
    // between two parts that are both present.
    EXPECT_EQ(helper().GetCurrentSummary(3), "");
    helper().slotFormatInSummary = SaveHelper::SlotFormatInSummary::CountFrom1;
    EXPECT_EQ(helper().GetCurrentSummary(3), "Slot 4");
    EXPECT_EQ(helper().GetCurrentDetails(3), "Slot 4\nPrologue");
}

TEST_F(SaveHelperTest, ASaveReachesTheSlotOneFrameLaterWhileItsKeysAreWrittenAtOnce) {
    helper().SaveGame(2);
    EXPECT_TRUE(log().contains("Snimam u save helperu na slot 2"));
    EXPECT_FALSE(helper().IsGameSavedInSlot(2));
    // The summary key is already written here, yet the slot reads as empty: the getter goes by the
    // saved game, not by the key.
    EXPECT_EQ(helper().GetSlotSummary(2), "-empty-");
    EXPECT_EQ(store().getString("savedgame_2_summary"),
              "Slot 3\nTime: 3/7/2025 2:05:09 PMK14:05:09");
    EXPECT_EQ(store().getString("savedgame_2_details"),
              "Slot 3\nTime: 3/7/2025 2:05:09 PMK14:05:09\nPrologue");
    EXPECT_EQ(store().getInt("savedgame_lastSlotNum", -1), 2);
    EXPECT_TRUE(helper().HasLastSavedGame());
    frame();
    EXPECT_TRUE(helper().IsGameSavedInSlot(2));
    EXPECT_EQ(helper().GetSlotSummary(2), store().getString("savedgame_2_summary"));
    EXPECT_EQ(helper().GetSlotDetails(5), "");
    EXPECT_TRUE(helper().HasAnySavedGame());
}

TEST_F(SaveHelperTest, ASaveAskedForJustBeforeTheQuitIsOnDiskWithItsKeys) {
    helper().SaveGame(2);
    // No frame passes after SaveGame, so the slot key can be on disk only if the quit completes
    // the pending save.
    engine.broadcastQuit();
    const gametest::FlushedStore disk(store());
    EXPECT_TRUE(disk.store.hasKey(engine::SaveSystem::slotKey(2)));
    EXPECT_EQ(disk.store.getInt(SaveHelper::GetLastSavedGameKey(), -1), 2);
    EXPECT_TRUE(disk.store.hasKey(SaveHelper::GetSlotSummaryKey(2)));
}

TEST_F(SaveHelperTest, AnySavedGameLooksAtSlotsZeroToNinetyNine) {
    EXPECT_FALSE(helper().HasAnySavedGame());
    saves().saveToSlot(100);
    frame();
    EXPECT_FALSE(helper().HasAnySavedGame());
    // Slot 99 is the last one searched, so this save is found where the one in slot 100 was not.
    saves().saveToSlot(99);
    frame();
    EXPECT_TRUE(helper().HasAnySavedGame());
    EXPECT_EQ(helper().GetSlotSummary(99), "") << "saved past the helper: no summary key";
}

TEST_F(SaveHelperTest, DeletingTheLastSlotRemovesItsKeysAndTheLastSlotKey) {
    int deleted = -1;
    helper().DeleteSlotHandler = [&](int slot) { deleted = slot; };
    helper().SaveGame(4);
    helper().SaveGame(5);
    frame();
    helper().DeleteSavedGame(4);
    EXPECT_TRUE(helper().HasLastSavedGame()) << "slot 5 was saved last";
    helper().DeleteSavedGame(5);
    EXPECT_FALSE(helper().IsGameSavedInSlot(5));
    EXPECT_FALSE(store().hasKey("savedgame_5_summary"));
    EXPECT_FALSE(store().hasKey("savedgame_5_details"));
    EXPECT_FALSE(helper().HasLastSavedGame());
    EXPECT_EQ(deleted, 5);
}

TEST_F(SaveHelperTest, LoadRestoresVariablesAndLoadLastTrustsTheKey) {
    variables().setNumber("Chapter", 4);
    helper().SaveGame(1);
    frame();
    variables().setNumber("Chapter", 9);
    helper().LoadLastSavedGame();
    EXPECT_EQ(variables().getNumber("Chapter"), 4);
    // Slot 7 holds no game. The key is followed anyway, with a warning that names 7, and slot 1 is
    // not tried instead.
    store().setInt("savedgame_lastSlotNum", 7);
    helper().LoadLastSavedGame();
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "7"));
}

TEST_F(SaveHelperTest, QuickSaveTakesTheFirstFreeSlotAndMarksItsSummaryLater) {
    helper().SaveGame(0);
    frame();
    EXPECT_EQ(helper().GetQuickSaveSlot(), 1);
    helper().QuickSave();
    EXPECT_EQ(store().getInt("savedgame_quickSaveSlot", -1), 1);
    // The mark is added to the summary after the save, so the test runs 0.6 s, or 36 frames,
    // before reading it.
    run(0.6);
    EXPECT_EQ(helper().GetSlotSummary(1),
              "Slot 2\nTime: 3/7/2025 2:05:09 PMK14:05:09 [QUICK SAVE]");
    EXPECT_EQ(helper().GetQuickSaveSlot(), 1) << "kept once chosen";
}

TEST_F(SaveHelperTest, KeysAreNamedPerSlot) {
    EXPECT_EQ(SaveHelper::GetLastSavedGameKey(), "savedgame_lastSlotNum");
    EXPECT_EQ(SaveHelper::GetSlotSummaryKey(12), "savedgame_12_summary");
    EXPECT_EQ(SaveHelper::GetSlotDetailsKey(0), "savedgame_0_details");
}

}  // namespace
