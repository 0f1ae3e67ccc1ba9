/*
 * Checks a chat-style dialogue UI that turns conversation lines into message bubbles, offers
 * responses as buttons and keeps each chat's history in a variable. The fixture builds the
 * controls in code and hands the UI to the dialogue manager; tests then move time with frame and
 * run, press buttons with choose and read the bubbles' labels. Opening a chat resumes its recorded
 * history if there is one and otherwise starts the conversation. Leaving records the history first
 * and stops the conversation second, and reopening depends on that record.
 */
#include "engine/dialogue/ChatDialogueUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiBuilder.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine::dialogue_test {
namespace {

using ::testing::ElementsAre;

// The text of a bubble's child `name`.
std::string labelText(SceneObject& bubble, std::string_view name) {
    // A missing label gives a readable marker instead of an empty field being used, so the failed
    // comparison names what was not found.
    TextField field = TextField::in(bubble, name);
    return field ? field.text() : "(no label " + std::string(name) + ")";
}

class ChatDialogueUITest : public DialogueFixture {
protected:
    ChatDialogueUITest() {
        ui::Canvas& canvas = ui::makeCanvas(engine);
        SceneObject& chatObject = ui::makePanel(canvas, {.name = "Chat", .stretch = true}).object();
        chat = &chatObject.addComponent<ChatDialogueUI>();
        chat->messageContent = ui::makePanel(chatObject, {.name = "Content"}).object();
        // Templates are built inactive so that they do not show up as messages themselves; the
        // bubbles made from them are active.
        chat->npcMessageTemplate = bubbleTemplate(chatObject, "NPC Message");
        chat->pcMessageTemplate = bubbleTemplate(chatObject, "PC Message");
        chat->responseMenu =
            ui::makePanel(chatObject, {.name = "Responses", .active = false}).object();
        // The button template sits beside the response menu and not inside it, so the menu has no
        // children left once its buttons are gone.
        chat->responseButtonTemplate =
            ui::makeButton(chatObject, {.name = "Response Template", .active = false, .text = "?"});
        SceneObject& alert = ui::makePanel(canvas, {.name = "Alert", .active = false}).object();
        chat->alertPanel = alert;
        chat->alertText.richLabel = ui::makeRichLabel(alert, {.name = "Alert Text"});
        // Comes last, when all the controls that the UI refers to are in place.
        manager.setDialogueUI(*chat);
    }

    // A plain label for the name and a rich one for the text.
    static SceneObject& bubbleTemplate(SceneObject& parent, const char* name) {
        SceneObject& bubble = ui::makeImage(parent, {.name = name, .active = false}).object();
        ui::makeLabel(bubble, {.name = "Name"});
        ui::makeRichLabel(bubble, {.name = "Text"});
        return bubble;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (SceneObject* bubble : chat->messages()) {
            out.push_back(labelText(*bubble, "Text"));
        }
        return out;
    }

    // The game's chat opener and leaver.
    void openChat(const std::string& title) {
        manager.setDialogueUI(*chat);
        // The title has to be stored before the history is looked up, because neither
        // historyVariableName nor resumeFromHistory is given one.
        variables().setText("Conversation", title);
        if (variables().exists(chat->historyVariableName())) {
            chat->resumeFromHistory();
        } else {
            manager.startConversation(title);
        }
    }
    void leaveChat() {
        // Recording comes while the conversation is still running; the bubbles stay readable after
        // the stop.
        chat->recordDialogueEntries();
        manager.stopConversation();
    }
    void choose(std::size_t index) {
        // A local copy of the list, since a click empties the UI's own.
        std::vector<ui::Button*> buttons = chat->responseButtons();
        // On failure this leaves only the helper, so the calling test goes on without a click.
        ASSERT_LT(index, buttons.size());
        buttons[index]->onClick.invoke();
    }
    // Brings Ana's chat to its third line: a frame for the button to appear, the answer "Sure!",
    // then enough time for "See you!" but not for the line after it.
    void playAna() {
        openChat("Ana");
        frame();
        choose(0);
        run(1.6);
    }

    ChatDialogueUI* chat = nullptr;
};

TEST_F(ChatDialogueUITest, LinesAreBubblesFromTheirTemplatesAndChoicesAreButtons) {
    manager.startConversation("Ana");
    ASSERT_EQ(chat->messages().size(), 1u);  // the start entry has no text: no bubble
    SceneObject& first = *chat->messages()[0];
    EXPECT_EQ(first.name(), "Message 1");
    EXPECT_EQ(first.parent(), chat->messageContent.get());
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_EQ(labelText(first, "Name"), "Ana");
    EXPECT_EQ(labelText(first, "Text"), "Hi there");

    frame();
    std::vector<ui::Button*> buttons = chat->responseButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->object().name(), "Response 1");
    EXPECT_EQ(TextField::in(buttons[0]->object()).text(), "Sure!");
    EXPECT_TRUE(chat->responseMenu->activeInHierarchy());

    choose(0);
    EXPECT_FALSE(chat->responseMenu->activeSelf());
    // The list is empty right after the click, although the button objects last until the end of
    // the frame.
    EXPECT_TRUE(chat->responseButtons().empty());
    EXPECT_THAT(texts(), ElementsAre("Hi there", "Sure!"));
    EXPECT_EQ(labelText(*chat->messages()[1], "Name"), "Player");
    // The script of "Sure!" raised an alert on the chat's alert controls.
    EXPECT_TRUE(chat->isAlertVisible());
    EXPECT_EQ(chat->alertText.text(), "ZuRoze: Ana posted");
    frame();
    EXPECT_EQ(chat->responseMenu->childCount(), 0u);  // the buttons are gone at the frame's end
}

TEST_F(ChatDialogueUITest, TheBubbleOfALineIsTypedAtTheTypewriterSpeed) {
    // At 4 characters a second, half a second shows "Hi", and after 2 seconds all 8 characters of
    // "Hi there" are visible.
    manager.displaySettings.subtitleCharsPerSecond = 4;
    manager.startConversation("Ana");
    EXPECT_THAT(texts(), ElementsAre(""));
    run(0.5);
    EXPECT_THAT(texts(), ElementsAre("Hi"));
    run(1.5);
    EXPECT_THAT(texts(), ElementsAre("Hi there"));
}

TEST_F(ChatDialogueUITest, AChatLeftAndReopenedIsRestoredAndContinuesWithoutStartingAgain) {
    playAna();
    leaveChat();
    EXPECT_THAT(texts(), ElementsAre("Hi there", "Sure!", "See you!"));  // still readable
    openChat("Mom");
    EXPECT_THAT(texts(), ElementsAre("Call me."));

    openChat("Ana");
    // The old lines return and the next one follows. Visits staying at 1 shows that the
    // conversation was resumed and not begun anew.
    EXPECT_THAT(texts(), ElementsAre("Hi there", "Sure!", "See you!", "Call your mom."));
    EXPECT_EQ(variables().getNumber("Visits"), 1);
    EXPECT_EQ(chat->chatVariable(), "DialogueEntryRecords_Ana");
}

TEST_F(ChatDialogueUITest, SwitchingChatsKeepsEachHistory) {
    playAna();
    // The chat switcher: save the current chat, stop it, resume another by title.
    chat->saveCurrentChat();
    manager.stopConversation();
    // Mom's chat has no history yet, but resuming it by title still succeeds and shows its first
    // line.
    ASSERT_TRUE(chat->resumeChat("Mom"));
    EXPECT_THAT(texts(), ElementsAre("Call me."));
    chat->saveCurrentChat();
    manager.stopConversation();
    ASSERT_TRUE(chat->resumeChat("Ana"));
    EXPECT_THAT(texts(), ElementsAre("Hi there", "Sure!", "See you!", "Call your mom."));
    // Going back to Ana's chat leaves Mom's record as it was.
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Mom"), R"({"v":1,"runs":[["Mom",0,1]]})");
}

TEST_F(ChatDialogueUITest, AnAlertStaysAtLeastTheMinimumDurationAndHidesOnRequest) {
    manager.displaySettings.minAlertSeconds = 5;
    // The requested second is below the minimum of 5, so the alert is still up after 4.9 seconds
    // and gone after 5.1.
    chat->showAlert("Mom: call me", 1.0);
    EXPECT_TRUE(chat->isAlertVisible());
    run(4.9);
    EXPECT_TRUE(chat->isAlertVisible());
    run(0.2);
    EXPECT_FALSE(chat->isAlertVisible());

    manager.showAlert("Ana: hi");
    EXPECT_EQ(chat->alertText.text(), "Ana: hi");
    manager.hideAlert();
    EXPECT_FALSE(chat->isAlertVisible());
    run(6.0);  // the cancelled timed hide does nothing later
    manager.showAlert("again");
    // Stays well within the 5-second minimum, so the new alert has no reason of its own to be
    // hidden.
    run(1.0);
    EXPECT_TRUE(chat->isAlertVisible());
}

TEST_F(ChatDialogueUITest, ReplacedGameDataClearsTheChatWithoutWritingItBack) {
    playAna();
    chat->gameDataReplaced();
    frame();
    EXPECT_TRUE(chat->messages().empty());
    EXPECT_EQ(chat->chatVariable(), "");
    // The chat no longer has a variable to write to, so recording now must not carry the old lines
    // into the new data.
    chat->recordDialogueEntries();
    EXPECT_FALSE(variables().exists("DialogueEntryRecords_Ana"));
}

TEST_F(ChatDialogueUITest, ASavedGameBringsBackTheChatAsItWasAtTheSave) {
    // Declared before the store so that the directory is removed only after the store is gone.
    testing_support::TempDirectory dir;
    KeyValueStore store(dir.path() / "preferences.json", engine.log());
    SaveSystem& saves = SaveSystem::install(engine, store);
    openChat("Ana");
    frame();
    choose(0);
    saves.saveToSlot(1);  // the open chat is recorded at the save's frame
    // Lets the chat run three lines past the save; leaveChat then records all five, which must not
    // reach the saved slot.
    run(2.0);
    leaveChat();
    EXPECT_THAT(texts(),
                ElementsAre("Hi there", "Sure!", "See you!", "Call your mom.", "Call me."));

    ASSERT_TRUE(saves.loadFromSlot(1));
    // The loaded data needs a frame before the chat is seen cleared; it stays empty until it is
    // opened again.
    frame();
    EXPECT_TRUE(chat->messages().empty());
    openChat("Ana");
    EXPECT_THAT(texts(), ElementsAre("Hi there", "Sure!"));
    // The conversation goes on from the saved point, so "See you!" is delivered a second time.
    run(1.5);
    EXPECT_THAT(texts(), ElementsAre("Hi there", "Sure!", "See you!"));
}

TEST_F(ChatDialogueUITest, MissingTemplatesSkipTheBubbleWithAWarning) {
    chat->npcMessageTemplate.reset();
    manager.startConversation("Ana");
    EXPECT_TRUE(chat->messages().empty());
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "no non-player message template"));
    // The two are the start entry, which has no text, and "Hi there", so the history is complete
    // even where no bubble could be made.
    EXPECT_EQ(chat->records().size(), 2u);  // recorded all the same
}

}  // namespace
}  // namespace engine::dialogue_test
