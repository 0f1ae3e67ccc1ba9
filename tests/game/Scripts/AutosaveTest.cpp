/*
 * Drives the autosave component through simulated time and checks which of slots 0 and 9 it
 * writes, judged by its log lines and by the keys left in the store. Engine time and the local
 * clock move separately: run() makes cycles fall due, while advanceClock() changes the time that
 * the next save records. The remaining tests cover a decision that fails, shutdown by disable,
 * quit and destroy, and a notice object that depends on whether a save exists.
 */
#include "Scripts/Autosave.h"

#include "PhoneScene.h"

namespace {

class AutosaveTest : public gametest::PhoneFixture {
protected:
    engine::Ref<Autosave> autosave;

    // The default of 60 seconds keeps the timed cycle from firing in a test that runs just a few
    // frames, so updateSave can be called by hand there.
    void build(float frequency = 60.0f) {
        buildPhone([this, frequency](engine::Engine& e) {
            auto& a = e.createObject("Autosave").addComponent<Autosave>();
            a.autoSaveFrequency = frequency;
            a.saveHelper = saveHelper;
            autosave = a;
        });
    }
    /// Which of slots 0 and 9 the save system holds, as "0", "9", "09" or "".
    std::string held() {
        return std::string(saves().hasSavedGameInSlot(0) ? "0" : "") +
               (saves().hasSavedGameInSlot(9) ? "9" : "");
    }
    void stamp(int slot, const char* time) {
        // Overwrites the summary alone, so a slot's recorded time can be chosen while its save
        // stays in place.
        store().setString(SaveHelper::GetSlotSummaryKey(slot), std::string("Slot xK") + time);
    }
    void advanceClock(int seconds) { localClock().advance(std::chrono::seconds(seconds)); }
};

TEST_F(AutosaveTest, AFreshGameAlternatesBetweenTheTwoSlots) {
    build(10.0f);
    EXPECT_TRUE(log().contains("Pokrecem autosave kororutinu"));
    // With a frequency of 10, 9.9 seconds stop short of the first cycle and 0.2 more carry the
    // time past it.
    run(9.9);
    EXPECT_EQ(held(), "");
    run(0.2);
    EXPECT_TRUE(log().contains("AUTOSAVE SE DESAVA"));
    EXPECT_TRUE(log().contains("Usao sam u prvi autosave  SLOT 0"));
    EXPECT_TRUE(log().contains("-empty-")) << "the save of slot 0 has only just started";
    EXPECT_EQ(held(), "0");
    // Without this step both slots would record the same time, and equal times lead to no save.
    advanceClock(10);
    run(10.0);
    EXPECT_TRUE(log().contains("Usao sam u treci autosave  SLOT 9"));
    EXPECT_EQ(held(), "09");
    // Slot 9 is written again two cycles later, with the clock 20 seconds on, so its summary must
    // differ from this one.
    const auto before9 = store().getString("savedgame_9_summary");
    advanceClock(10);
    run(10.0);
    EXPECT_TRUE(log().contains("Snimam na prvi autosave SLOT 0, jer je manji"));
    advanceClock(10);
    run(10.0);
    EXPECT_TRUE(log().contains("Snimam na drugi autosave SLOT 9 jer je manji"));
    EXPECT_NE(store().getString("savedgame_9_summary"), before9);
}

TEST_F(AutosaveTest, DecisionTable) {
    build();
    frame();
    struct Case {
        const char* name;
        const char* t0;  // null: slot 0 empty
        const char* t9;
        const char* line;
        int saved;  // -1: none
    };
    // The stamps hold a time of day without a date, so in the midnight case 00:00:30 in slot 9
    // counts as smaller than 23:59:30 in slot 0 and slot 9 is written. An unreadable time in slot
    // 9 also loses to a readable one, while two unreadable ones count as equal.
    const Case cases[] = {
        {"only 9", nullptr, "10:00:00", "Usao sam u drugi autosave SLOT 0", 0},
        {"9 earlier", "10:00:01", "10:00:00", "Snimam na drugi autosave SLOT 9 jer je manji", 9},
        {"equal", "10:15:00", "10:15:00", nullptr, -1},
        {"both unreadable", "x", "y", nullptr, -1},
        {"one unreadable", "10:00:00", "oops", "Snimam na drugi autosave SLOT 9 jer je manji", 9},
        {"midnight", "23:59:30", "00:00:30", "Snimam na drugi autosave SLOT 9 jer je manji", 9},
    };
    for (const auto& c : cases) {
        for (int slot : {0, 9}) {
            saves().deleteSavedGameInSlot(slot);
            store().deleteKey(SaveHelper::GetSlotSummaryKey(slot));
        }
        for (auto [slot, time] : {std::pair{0, c.t0}, std::pair{9, c.t9}}) {
            if (time != nullptr) {
                saves().saveToSlot(slot);
            }
        }
        // A save writes its own summary, so it has to finish before stamp() replaces the time.
        frame();
        if (c.t0)
            stamp(0, c.t0);
        if (c.t9)
            stamp(9, c.t9);
        // Cleared so that a slot number read below comes from updateSave and not from the setup
        // saves, and -1 means that nothing was saved.
        store().deleteKey("savedgame_lastSlotNum");
        log().clear();
        autosave->updateSave();
        if (c.line) {
            EXPECT_TRUE(log().contains(c.line)) << c.name;
        }
        EXPECT_TRUE(log().contains("PRINTUJEM DATUME ") || c.t0 == nullptr) << c.name;
        EXPECT_EQ(store().getInt("savedgame_lastSlotNum", -1), c.saved) << c.name;
    }
}

TEST_F(AutosaveTest, AFailingDecisionIsLoggedAndTheNextCycleComes) {
    build(1.0f);
    autosave->saveHelper = nullptr;
    // Cycles fall due at 1 and 2 seconds and each logs one error, so a failure does not end the
    // chain.
    run(2.5);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "[AutoSave Update Error] "));
}

TEST_F(AutosaveTest, ShutdownRunsOnceAndDeactivatesTheObject) {
    build(1.0f);
    run(1.5);  // the second cycle is the tracked one
    ASSERT_FALSE(autosave->checkRoutineSave.empty());
    autosave->setEnabled(false);
    EXPECT_TRUE(log().contains("Gasim autosave kororutinu"));
    EXPECT_TRUE(log().contains("Gasim autosave objekat"));
    EXPECT_FALSE(autosave->object().activeSelf());
    // The disable has already shut the component down, so the quit meets the shutdown flag and
    // just logs it.
    autosave->onQuit();
    EXPECT_TRUE(log().contains("True je isshuttingdown"));

    autosave->setEnabled(true);  // the object stays inactive: no autosaving
    const auto before = log().entries().size();
    run(3.0);
    EXPECT_EQ(held(), "0") << "only the save of the first cycle";
    EXPECT_EQ(log().entries().size(), before);
    autosave->object().setActive(true);
    EXPECT_EQ(log().entries().back().message, "Pokrecem autosave kororutinu")
        << "the shutdown cleared the handle, so a new cycle starts";
    // Slot 0 is still held from the first cycle, so the restarted chain fills slot 9.
    run(1.1);
    EXPECT_EQ(held(), "09");
}

TEST_F(AutosaveTest, DestroyAndQuitShutDownToo) {
    build(1.0f);
    engine.broadcastQuit();
    EXPECT_TRUE(log().contains("Gasim autosave objekat"));
    autosave->object().destroy();
    frame();
    EXPECT_TRUE(log().contains("True je isshuttingdown"));
}

class AutoSaveNotifTest : public gametest::PhoneFixture {};

TEST_F(AutoSaveNotifTest, ShowsOnlyWhileNoSaveExistsAtStart) {
    // The save outlives the scene change, so the pass without a save has to come first.
    for (bool withSave : {false, true}) {
        if (withSave) {
            // Slot 42 is not an autosave slot; a save there is enough to hide the notice.
            saves().saveToSlot(42);
            frame();
        }
        engine::Ref<engine::SceneObject> notice;
        buildPhone([&](engine::Engine& e) {
            notice = e.createObject("Notice");
            notice->addComponent<AutoSaveNotif>().saveHelper = saveHelper;
        });
        frame();
        EXPECT_EQ(notice->activeSelf(), !withSave);
    }
}

}  // namespace
