/*
 * Records the messages a chat shows, stores them in a dialogue variable and brings them back when
 * the chat is reopened. HeadlessChatUI passes the runtime's calls on to its ChatRecorder and
 * writes what a player would see to the journal. openChat() and leaveChat() play the game's part:
 * the "Conversation" variable picks the history variable, whose existence decides between resuming
 * and starting. Recording is an explicit step that has to come before the conversation is stopped
 * if the chat is to be resumed later.
 */
#include "engine/dialogue/ChatRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DialogueTestSupport.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine::dialogue_test {
namespace {

using ::testing::ElementsAre;

// The chat UI's history glue without any UI toolkit: messages go to the journal.
class HeadlessChatUI : public RecordingUI, public ChatView {
    PHONESTORY_COMPONENT(HeadlessChatUI)
public:
    ChatRecorder recorder;

    // On a resume the recorded messages are put back before the conversation opens, so clearing
    // here would wipe them. A fresh start does clear what the previous chat left.
    void open(const std::string& title, bool resumed) override {
        RecordingUI::open(title, resumed);
        if (!resumed) {
            clearMessages();
        }
        recorder.opened(resumed);
    }
    void showSubtitle(const Subtitle& line) override {
        RecordingUI::showSubtitle(line);
        // Player lines and the textless start entry come through here too, which is why histories
        // contain ids such as 0 and 2.
        recorder.shown(line);
    }
    void recordForSave() override { recorder.record(); }
    // Runs when a save is loaded. The recorder has to forget the open chat, or a later record()
    // would write old messages over the loaded history.
    void gameDataReplaced() override {
        recorder.forget();
        clearMessages();
    }
    void clearMessages() override { journal.push_back("clear"); }
    void restoreMessage(const Subtitle& line) override {
        journal.push_back("restored " + line.conversation + ":" + std::to_string(line.entryId));
    }
};

class ChatRecorderTest : public DialogueFixture {
protected:
    ChatRecorderTest() : chat(engine.createObject("Chat UI").addComponent<HeadlessChatUI>()) {
        chat.recorder.runtime = manager;
    }

    // What the game's chat opener does for a contact's button.
    void openChat(const std::string& title) {
        // Set first, because startConversation(title) below names no UI and uses the current one.
        manager.setDialogueUI(chat);
        // historyVariableName() is built from this variable, so it has to be set before the
        // lookup: "Ana" gives "DialogueEntryRecords_Ana".
        variables().setText("Conversation", title);
        if (variables().exists(chat.recorder.historyVariableName())) {
            chat.recorder.resumeFromHistory(chat, chat);
        } else {
            manager.startConversation(title);
        }
    }
    // What it does for the control that leaves the chat.
    void leaveChat() {
        // Stopping does not record by itself; without this line the next openChat() would find no
        // history and start again.
        chat.recorder.record();
        manager.stopConversation();
    }
    // Plays Ana's chat up to "See you!".
    void playAna() {
        // Opening shows entries 0 and 1, the frame brings up the menu, and choice 0 shows entry 2.
        // The 1.6 s then cover the 1.5 s delay of entry 4.
        openChat("Ana");
        frame();
        chat.selectResponse(0);
        run(1.6);
    }

    HeadlessChatUI& chat;
};

TEST_F(ChatRecorderTest, AChatLeftAndReopenedContinuesFromItsHistoryWithoutStartingAgain) {
    playAna();
    leaveChat();
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Ana"),
              R"({"v":1,"runs":[["Ana",0,1,2,4]]})");
    // The script of entry 0 counts visits, so this number shows whether the chat was started or
    // resumed.
    EXPECT_EQ(variables().getNumber("Visits"), 1);

    chat.journal.clear();
    openChat("Ana");
    // The recorded messages come back, then the conversation leads on from the last one.
    EXPECT_THAT(chat.journal, ElementsAre("clear", "restored Ana:0", "restored Ana:1",
                                          "restored Ana:2", "restored Ana:4", "open Ana resumed",
                                          "line Ana:6 Call your mom.", "reveal Ana:6 14"));
    EXPECT_EQ(variables().getNumber("Visits"), 1);  // no recorded script ran again
    EXPECT_TRUE(chat.lines("alert").empty());

    // The resumed chat goes on recording after what it brought back, across the link.
    frame();
    leaveChat();
    // The line from Mom forms a second run but stays in Ana's history, since the chat was opened
    // as Ana.
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Ana"),
              R"({"v":1,"runs":[["Ana",0,1,2,4,6],["Mom",1]]})");
}

TEST_F(ChatRecorderTest, TwoChatsKeepSeparateHistories) {
    playAna();
    leaveChat();
    openChat("Mom");
    EXPECT_TRUE(chat.saw("open Mom"));
    frame();
    leaveChat();
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Mom"), R"({"v":1,"runs":[["Mom",0,1]]})");
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Ana"),
              R"({"v":1,"runs":[["Ana",0,1,2,4]]})");

    chat.journal.clear();
    openChat("Ana");
    // Ana's four entries 0, 1, 2 and 4 come back, untouched by the chat with Mom in between.
    EXPECT_EQ(chat.lines("restored").size(), 4u);
    chat.journal.clear();
    openChat("Mom");  // Ana was not left: opening Mom by its own history
    EXPECT_THAT(chat.lines("restored"), ElementsAre("restored Mom:0", "restored Mom:1"));
    // What follows Mom:1 is a player choice, so the menu opens within openChat() without waiting
    // for a frame.
    EXPECT_EQ(chat.journal.back(), "responses OK");
}

TEST_F(ChatRecorderTest, AChatOpenedButNeverRecordedStartsAgain) {
    openChat("Ana");
    frame();
    manager.stopConversation();
    chat.journal.clear();
    openChat("Ana");
    EXPECT_EQ(chat.journal.front(), "open Ana");
    // The start script ran a second time, as no history variable existed to resume from.
    EXPECT_EQ(variables().getNumber("Visits"), 2);
}

TEST_F(ChatRecorderTest, RecordingWritesWhereTheChatCameFromAndNothingBeforeAChat) {
    EXPECT_FALSE(chat.recorder.record());
    openChat("Ana");
    // Changes the variable while Ana's chat is open. The computed name follows it at once, but
    // record() keeps to the name taken when the chat opened, so Ana's messages do not end up under
    // Mom.
    variables().setText("Conversation", "Mom");
    EXPECT_EQ(chat.recorder.historyVariableName(), "DialogueEntryRecords_Mom");
    ASSERT_TRUE(chat.recorder.record());
    EXPECT_TRUE(variables().exists("DialogueEntryRecords_Ana"));
    EXPECT_FALSE(variables().exists("DialogueEntryRecords_Mom"));

    // With the switch off the title is left out and chats share one history variable.
    chat.recorder.useConversationVariable = false;
    EXPECT_EQ(chat.recorder.historyVariableName(), "DialogueEntryRecords");
}

TEST_F(ChatRecorderTest, WithoutARuntimeNothingIsWrittenOrStarted) {
    ChatRecorder alone;
    alone.opened(false);
    // Without a runtime there is no "Conversation" variable to read, and "nil" takes the place of
    // the title.
    EXPECT_EQ(alone.chatVariable(), "DialogueEntryRecords_nil");
    EXPECT_FALSE(alone.record());
    EXPECT_FALSE(alone.resumeChat("Ana", chat, chat));
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "no dialogue runtime serves it"));
    // The refusal comes before the variable is written, so a failed resume does not change which
    // chat is selected.
    EXPECT_NE(variables().getText("Conversation"), "Ana");
    EXPECT_TRUE(chat.journal.empty());
}

TEST_F(ChatRecorderTest, SwitchingChatsSavesTheCurrentOneAndResumesOrStartsTheOther) {
    playAna();
    // The chat switcher: save the current chat, stop it, resume another by title.
    chat.recorder.record();
    manager.stopConversation();
    // Mom has no history yet, so resumeChat() starts her chat from the beginning and still reports
    // success.
    ASSERT_TRUE(chat.recorder.resumeChat("Mom", chat, chat));
    EXPECT_EQ(variables().getText("Conversation"), "Mom");
    EXPECT_TRUE(chat.saw("open Mom"));

    chat.recorder.record();
    manager.stopConversation();
    chat.journal.clear();
    ASSERT_TRUE(chat.recorder.resumeChat("Ana", chat, chat));
    EXPECT_EQ(chat.lines("restored").size(), 4u);
    EXPECT_TRUE(chat.saw("open Ana resumed"));
}

TEST_F(ChatRecorderTest, ADamagedHistoryStartsTheChatFromItsBeginning) {
    // The text breaks off in the middle of a run. It is rejected whole: Ana:0 is not restored from
    // the readable part.
    variables().setText("DialogueEntryRecords_Ana", R"({"v":1,"runs":[["Ana",0,)");
    openChat("Ana");
    EXPECT_TRUE(engine.log().contains(LogLevel::Error, "'DialogueEntryRecords_Ana' is damaged"));
    EXPECT_EQ(chat.journal.front(), "open Ana");
}

TEST_F(ChatRecorderTest, RecordedEntriesTheStoryNoLongerHasAreLeftOut) {
    // Two records have no match: Ana has no entry 42 and there is no conversation "Gone". Entries
    // 0 and 1 remain, and the chat leads on from Ana:1 to its menu.
    variables().setText("DialogueEntryRecords_Ana",
                        R"({"v":1,"runs":[["Ana",0,1,42],["Gone",3]]})");
    openChat("Ana");
    EXPECT_TRUE(engine.log().contains(LogLevel::Warning, "2 recorded entries"));
    EXPECT_THAT(chat.lines("restored"), ElementsAre("restored Ana:0", "restored Ana:1"));
    frame();
    EXPECT_EQ(chat.journal.back(), "responses Sure!");

    // Here nothing usable is left, so there is no entry to continue from and the chat starts
    // afresh.
    variables().setText("DialogueEntryRecords_Mom", R"({"v":1,"runs":[["Gone",3]]})");
    chat.journal.clear();
    openChat("Mom");
    EXPECT_TRUE(chat.saw("open Mom"));
    EXPECT_TRUE(chat.lines("restored").empty());
}

TEST_F(ChatRecorderTest, AnOpenChatIsRecordedIntoASaveAndDroppedByALoad) {
    testing_support::TempDirectory dir;
    // Declared after the directory, so the store is destroyed before the folder that holds its
    // file.
    KeyValueStore store(dir.path() / "preferences.json", engine.log());
    SaveSystem& saves = SaveSystem::install(engine, store);
    playAna();
    saves.saveToSlot(0);
    frame();
    // leaveChat() was not called: the save itself asked the UI to record its open chat.
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Ana"),
              R"({"v":1,"runs":[["Ana",0,1,2,4]]})");

    run(0.5);  // the chat goes on after the save
    // Removed so that the value checked at the end can only come from the loaded slot.
    variables().remove("DialogueEntryRecords_Ana");
    ASSERT_TRUE(saves.loadFromSlot(0));
    EXPECT_FALSE(chat.recorder.hasChat());
    EXPECT_FALSE(chat.recorder.record());  // nothing of before the load is written back
    EXPECT_EQ(variables().getText("DialogueEntryRecords_Ana"),
              R"({"v":1,"runs":[["Ana",0,1,2,4]]})");
}

}  // namespace
}  // namespace engine::dialogue_test
