/*
 * Drives the load and save panels through their slot buttons against a real save helper and store.
 * A click calls SelectSlot with the button's index: the load panel then shows the slot's details
 * and enables its load and delete buttons, while the save panel saves straight away. Button texts
 * come from the helper's summaries, filled in at once by SetupPanel or a frame later by Open. A
 * button's index is its slot number, so the button at index 1 reads "Slot 2".
 */
#include <string>
#include <vector>

#include "PhoneScene.h"
#include "SaveSlots/LoadGamePanel.h"
#include "SaveSlots/SaveGamePanel.h"
#include "SaveSlots/SetupSaveLoadPanel.h"
#include "SaveSlots/SlotButtonLabels.h"
#include "SaveSlots/StartDialogPanel.h"
#include "Scripts/FlushedStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"

namespace {

namespace ui = engine::ui;
using engine::Ref;

// The summary of the slot at index 1 as the store holds it. Rich labels show it whole; plain
// labels lose the part from the K on.
constexpr const char* Slot2Summary = "Slot 2\nTime: 3/7/2025 2:05:09 PMK14:05:09";

/// A phone scene with a load panel and a save panel, each with `buttons` slot buttons bound
/// to SelectSlot with their index, and the entry-point component. Button 0 is a "Back"
/// button the panels must leave alone.
class SlotPanelsTest : public gametest::PhoneFixture {
protected:
    // The count includes the "Back" button, so build(3) leaves the indices 1 and 2 for the panels
    // to fill.
    void build(int buttons = 3, bool loadPanelActive = true) {
        buildPhone([this, buttons, loadPanelActive](engine::Engine& e) {
            auto& loadObject = ui::makePanel(*canvas, {.name = "Load Panel"}).object();
            auto& load = loadObject.addComponent<LoadGamePanel>();
            fillRow(load.slots, loadObject, buttons, [&](ui::Button& b, int i) {
                // The index is captured by value because the handler runs long after the loop that
                // made the button has ended.
                b.onClick.bind(load, [i](LoadGamePanel& p) { p.SelectSlot(i); });
            });
            // Load and Delete start disabled, and the details label inactive, so that a test can
            // tell when a selection turned them on.
            load.loadButton = ui::makeButton(loadObject, {.name = "Load", .interactable = false});
            load.deleteButton =
                ui::makeButton(loadObject, {.name = "Delete", .interactable = false});
            auto& detailsLabel = ui::makeLabel(loadObject, {.name = "Details", .active = false});
            load.details.label = detailsLabel;
            load.onSetDetails.addListener(
                [this](std::string text) { shownDetails.push_back(text); });
            loadPanel = load;

            auto& saveObject = ui::makePanel(*canvas, {.name = "Save Panel"}).object();
            auto& save = saveObject.addComponent<SaveGamePanel>();
            fillRow(save.slots, saveObject, buttons, [&](ui::Button& b, int i) {
                b.onClick.bind(save, [i](SaveGamePanel& p) { p.SelectSlot(i); });
            });
            savePanel = save;

            auto& setup = e.createObject("Panel Setup").addComponent<SetupSaveLoadPanel>();
            setup.loadGamePanel = load;
            setup.saveGamePanel = save;
            this->setup = setup;
            // Switched off last, once everything is wired, but still inside the builder: with
            // false the load panel is inactive before any hook runs.
            loadObject.setActive(loadPanelActive);
        });
        frame();
    }

    // The binding step is passed in because the two panels are different types; the row itself is
    // built the same way for both.
    template <class Bind>
    void fillRow(std::vector<Ref<ui::Button>>& row, engine::SceneObject& parent, int count,
                 Bind bind) {
        for (int i = 0; i < count; ++i) {
            auto& button = ui::makeButton(
                parent, {.name = "Slot " + std::to_string(i), .text = i == 0 ? "Back" : "?"});
            bind(button, i);
            row.emplace_back(button);
        }
    }

    static std::string plainLabel(const Ref<ui::Button>& b) {
        // Some tests read a label while the load panel is inactive, so the search has to reach
        // children of an inactive object too.
        return b->object().getComponentInChildren<ui::Label>(true)->text();
    }
    /// Saves `slot` now through the helper and lets the save system take it.
    void saveSlot(int slot) {
        saveHelper->SaveGame(slot);
        frame();
    }

    Ref<LoadGamePanel> loadPanel;
    Ref<SaveGamePanel> savePanel;
    Ref<SetupSaveLoadPanel> setup;
    std::vector<std::string> shownDetails;
};

TEST(SlotButtonLabelsTest, APlainLabelShowsTheSummaryUpToItsMarker) {
    struct Case {
        const char* summary;
        const char* plain;
    };
    // The text ends at the first marker, and then only the whitespace at its very end is dropped,
    // no-break and ideographic spaces included. In the second case the two spaces before the line
    // break stay, while the space and tab before the K go.
    const Case cases[] = {
        {Slot2Summary, "Slot 2\nTime: 3/7/2025 2:05:09 PM"},
        {"Slot 2  \nTime: x \tK10:00:00", "Slot 2  \nTime: x"},
        {"no marker at all  \n", "no marker at all"},
        {"Slot 3\u00A0\u3000K10:00:00", "Slot 3"},
        {"K10:00:00", ""},
        {"", ""},
        {"-empty-", "-empty-"},
        {"Slot 1K10:00:00K11:00:00", "Slot 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlotButtonLabels::plainText(c.summary), c.plain) << c.summary;
    }
}

TEST_F(SlotPanelsTest, TheLoadPanelFillsButtonsFromTheSecondOnAFrameAfterOpening) {
    build(3);
    saveSlot(0);
    saveSlot(1);
    // Slot 0 holds a save, so a fill that started at index 0 would enable this button and replace
    // "Back" with "Slot 1". Disabling it first makes such a mistake visible.
    loadPanel->slots[0]->setInteractable(false);
    loadPanel->Open();
    EXPECT_EQ(plainLabel(loadPanel->slots[1]), "?") << "filled only after the wait";
    frame();
    EXPECT_EQ(plainLabel(loadPanel->slots[0]), "Back");
    EXPECT_FALSE(loadPanel->slots[0]->interactable()) << "the first button is the scene's";
    EXPECT_EQ(plainLabel(loadPanel->slots[1]), "Slot 2\nTime: 3/7/2025 2:05:09 PM");
    EXPECT_TRUE(loadPanel->slots[1]->interactable());
    EXPECT_EQ(plainLabel(loadPanel->slots[2]), "-empty-");
    EXPECT_FALSE(loadPanel->slots[2]->interactable());
    EXPECT_TRUE(log().contains("Postavljam dugme za load slot 2"));
}

TEST_F(SlotPanelsTest, PlainAndRichLabelsOfOneButtonEachFollowTheirRule) {
    build(3);
    auto& button = loadPanel->slots[1]->object();
    auto& rich = ui::makeRichLabel(button, {.name = "Rich"});
    auto& hidden = ui::makeLabel(button, {.name = "Hidden", .active = false});
    saveSlot(1);
    // A slot that is saved but has no summary key gets an empty label, not "-empty-", and its
    // button still works, because that depends on the saved game and not on the text.
    saves().saveToSlot(2);  // past the helper: no summary key
    frame();
    loadPanel->SetupPanel();
    EXPECT_EQ(plainLabel(loadPanel->slots[1]), "Slot 2\nTime: 3/7/2025 2:05:09 PM");
    EXPECT_EQ(rich.text(), Slot2Summary);
    EXPECT_EQ(hidden.text(), "") << "only active children are looked at";
    EXPECT_EQ(plainLabel(loadPanel->slots[2]), "");
    EXPECT_TRUE(loadPanel->slots[2]->interactable()) << "saved, though without a summary";
}

TEST_F(SlotPanelsTest, SelectingASavedSlotShowsItsDetailsAndEnablesLoadAndDelete) {
    build(3);
    saveSlot(1);
    // Goes through the button rather than calling SelectSlot, so the binding is covered too. The
    // choice must reach both the panel and the helper.
    loadPanel->slots[1]->onClick.invoke();
    EXPECT_EQ(loadPanel->currentSlotNum, 1);
    EXPECT_EQ(saveHelper->currentSlotNum(), 1);
    EXPECT_TRUE(loadPanel->loadButton->interactable());
    EXPECT_TRUE(loadPanel->deleteButton->interactable());
    // The details keep the K marker and the 24-hour time, which only plain button labels cut off.
    const std::string expected = std::string(Slot2Summary) + "\nPrologue";
    EXPECT_EQ(loadPanel->details.text(), expected);
    EXPECT_TRUE(loadPanel->details.isActive());
    EXPECT_EQ(shownDetails, std::vector<std::string>{expected});
}

TEST_F(SlotPanelsTest, TheLoadControlLoadsTheSlotItPassesThenRaisesOnLoadGame) {
    build(3);
    variables().setNumber("Chapter", 2);
    saveSlot(1);
    variables().setNumber("Chapter", 5);
    saveSlot(2);
    double chapterSeenByListener = -1;
    loadPanel->onLoadGame.addListener(
        [&] { chapterSeenByListener = variables().getNumber("Chapter"); });
    loadPanel->SelectSlot(2);
    // The argument differs from the selection on purpose. Slot 1 holds chapter 2, slot 2 and the
    // running game hold chapter 5, so the listener sees 2 only if the argument decides and the
    // load comes before the event.
    loadPanel->LoadCurrentSlot(1);
    EXPECT_EQ(chapterSeenByListener, 2) << "slot 1 was loaded, before the event";
}

TEST_F(SlotPanelsTest, DeletingTheSelectedSlotRefillsAtOnceAndForgetsTheLastSlot) {
    build(3);
    saveSlot(2);
    // Fills the buttons directly, without the wait that Open has, so that slot 2 is known to be
    // clickable before it is deleted.
    loadPanel->SetupPanel();
    ASSERT_TRUE(loadPanel->slots[2]->interactable());
    loadPanel->SelectSlot(2);
    loadPanel->DeleteCurrentSlot();
    EXPECT_FALSE(saves().hasSavedGameInSlot(2));
    EXPECT_EQ(plainLabel(loadPanel->slots[2]), "-empty-") << "no frame needed";
    EXPECT_FALSE(loadPanel->slots[2]->interactable());
    EXPECT_FALSE(saveHelper->HasLastSavedGame()) << "the next start does not load it";
    EXPECT_TRUE(loadPanel->deleteButton->interactable()) << "never disabled again";
}

TEST_F(SlotPanelsTest, AKillRightAfterDeletingTheLastSlotLeavesNoKeyOfIt) {
    build(3);
    saveSlot(0);
    // Saved second, so the last-slot key names slot 2 and has to disappear along with it, while
    // the keys of slot 0 stay.
    saveSlot(2);
    loadPanel->SelectSlot(2);
    loadPanel->DeleteCurrentSlot();
    // Killed here: the next start reads only what the delete flushed. With no last slot
    // named it loads slot 0; a last slot named but gone would load nothing.
    const gametest::FlushedStore disk(store());
    EXPECT_FALSE(disk.store.hasKey(engine::SaveSystem::slotKey(2)));
    EXPECT_FALSE(disk.store.hasKey(SaveHelper::GetLastSavedGameKey()));
    EXPECT_FALSE(disk.store.hasKey(SaveHelper::GetSlotSummaryKey(2)));
    EXPECT_FALSE(disk.store.hasKey(SaveHelper::GetSlotDetailsKey(2)));
    EXPECT_TRUE(disk.store.hasKey(engine::SaveSystem::slotKey(0)));
    EXPECT_TRUE(disk.store.hasKey(SaveHelper::GetSlotSummaryKey(0)));
}

TEST_F(SlotPanelsTest, DeletingBeforeAnySelectionLosesNoSlot) {
    build(3);
    saveSlot(0);
    saveSlot(1);
    // Nothing is selected yet. If that counted as slot 0, this call would remove the first save.
    loadPanel->DeleteCurrentSlot();
    EXPECT_TRUE(saves().hasSavedGameInSlot(0));
    EXPECT_TRUE(saves().hasSavedGameInSlot(1));
    EXPECT_TRUE(saveHelper->HasLastSavedGame());
}

TEST_F(SlotPanelsTest, FillingRunsOnlyWhileThePanelsObjectIsActive) {
    build(3, false);
    saveSlot(1);
    loadPanel->Open();
    run(0.1);
    EXPECT_EQ(plainLabel(loadPanel->slots[1]), "?") << "not started on an inactive object";
    loadPanel->object().setActive(true);
    // This time the object is active and the fill does start, but the object is switched off
    // before the next frame, which ends the wait before a label is written.
    loadPanel->Open();
    loadPanel->object().setActive(false);
    run(0.1);
    EXPECT_EQ(plainLabel(loadPanel->slots[1]), "?") << "stopped by the deactivation";
}

TEST_F(SlotPanelsTest, APanelWithoutASaveHelperFailsAsAMissingReference) {
    build(3);
    // The helper is missed only when the fill runs, one frame after Open. The error is logged
    // rather than ending the test, and the label keeps its "?".
    loadPanel->m_saveHelper.reset();
    loadPanel->Open();
    frame();
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "NullReferenceError"));
    EXPECT_EQ(plainLabel(loadPanel->slots[1]), "?");
}

TEST_F(SlotPanelsTest, TheSavePanelSavesAtOnceOnEverySelectionAndConfirmRepeatsIt) {
    build(3);
    savePanel->slots[2]->onClick.invoke();
    EXPECT_EQ(savePanel->m_currentSlotNum, 2);
    EXPECT_EQ(store().getString("savedgame_2_summary"),
              "Slot 3\nTime: 3/7/2025 2:05:09 PMK14:05:09");
    EXPECT_EQ(store().getInt("savedgame_lastSlotNum", -1), 2);
    frame();
    EXPECT_TRUE(saves().hasSavedGameInSlot(2));

    // Moving the clock before each further save gives every one its own time: 2:05:09, 2:05:19 and
    // 2:05:29. ConfirmSave needs no new click and writes to the selected slot again.
    localClock().advance(std::chrono::seconds(10));
    savePanel->slots[2]->onClick.invoke();
    EXPECT_EQ(store().getString("savedgame_2_summary"),
              "Slot 3\nTime: 3/7/2025 2:05:19 PMK14:05:19");
    localClock().advance(std::chrono::seconds(10));
    savePanel->ConfirmSave();
    EXPECT_EQ(store().getString("savedgame_2_summary"),
              "Slot 3\nTime: 3/7/2025 2:05:29 PMK14:05:29");
}

TEST_F(SlotPanelsTest, ConfirmingBeforeAnySelectionSavesNothing) {
    build(3);
    // Leaves the last-slot key at 0, so a save under the unset number -1 would show up as a
    // changed key.
    saveSlot(0);
    savePanel->ConfirmSave();
    frame();
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[SaveGamePanel] no slot -1"));
    EXPECT_EQ(store().getInt("savedgame_lastSlotNum", -1), 0) << "the saved game stays the last";
    EXPECT_FALSE(store().hasKey("savedgame_-1_summary"));
}

TEST_F(SlotPanelsTest, ARefillWhileASaveIsUnderwayShowsANewSlotAsEmpty) {
    build(3);
    saveSlot(1);
    // The load panel would enable this button because slot 1 is saved. The save panel must leave
    // it disabled.
    savePanel->slots[1]->setInteractable(false);
    localClock().advance(std::chrono::seconds(5));
    savePanel->SelectSlot(1);
    // Both saves are still pending at the refill, but slot 1 has an older game in it. It therefore
    // counts as saved and shows the new summary key, five seconds later than the first, while slot
    // 2 still counts as empty.
    savePanel->SelectSlot(2);
    savePanel->SetupPanel();
    EXPECT_EQ(plainLabel(savePanel->slots[1]), "Slot 2\nTime: 3/7/2025 2:05:14 PM")
        << "a slot that held a save shows its new summary at once";
    EXPECT_EQ(plainLabel(savePanel->slots[2]), "-empty-") << "taken only at the next frame";
    EXPECT_FALSE(savePanel->slots[1]->interactable()) << "the save panel leaves it alone";
    // The first frame completes the pending saves; the second one, after Open, passes the wait
    // before the fill.
    frame();
    savePanel->Open();
    frame();
    EXPECT_EQ(plainLabel(savePanel->slots[2]), "Slot 3\nTime: 3/7/2025 2:05:14 PM");
}

TEST_F(SlotPanelsTest, TenButtonsAlsoOfferAutosaveSlotNine) {
    // Ten buttons have the indices 0 to 9, so the last one stands for slot 9 and reads "Slot 10".
    build(10);
    saveSlot(9);
    setup->setupLoadPanel();
    setup->setupSavePanel();
    frame();
    EXPECT_EQ(plainLabel(loadPanel->slots[9]).substr(0, 8), "Slot 10\n");
    EXPECT_TRUE(loadPanel->slots[9]->interactable());
    EXPECT_EQ(plainLabel(savePanel->slots[9]).substr(0, 8), "Slot 10\n");
    // The scene gave this button the text "?", so "-empty-" proves that the save panel was filled
    // as well.
    EXPECT_EQ(plainLabel(savePanel->slots[1]), "-empty-");
}

TEST_F(SlotPanelsTest, TheStartDialogPanelHidesItselfBeforeItsFirstFrame) {
    Ref<engine::SceneObject> dialog;
    buildPhone([&](engine::Engine& e) {
        auto& object = e.createObject("Start Dialog");
        object.addComponent<StartDialogPanel>();
        dialog = object;
    });
    EXPECT_TRUE(dialog->activeSelf());
    frame();
    EXPECT_FALSE(dialog->activeSelf());
    // A component that hid its object on each activation, and not just at the start, would fail
    // after this.
    dialog->setActive(true);
    frame();
    EXPECT_TRUE(dialog->activeSelf()) << "hidden once, then left to the scene";
}

}  // namespace
