/*
 * Checks how opening, leaving and jumping between chats record and restore their history. Leaving
 * a chat through StopSMSConversation or JumpToConversation stores its entries in a variable named
 * after the conversation, and a later opening replays them; a chat with no such variable starts
 * from its first line.
 */
#include "Chats/SMSConversationHandler.h"

#include "Chats/SMSExample.h"
#include "PhoneScene.h"

namespace {

using Bubbles = std::vector<std::string>;

class ChatOpenerTest : public gametest::PhoneFixture {
protected:
    engine::Ref<SMSConversationHandler> anna, bob;
    engine::Ref<SMSExample> jumper;

    ChatOpenerTest() {
        // The handlers are made inside the scene builder, and the references are kept for the
        // tests. The frame after it lets the scene settle before the first call.
        buildPhone([this](engine::Engine& e) {
            for (auto* title : {"Anna", "Bob"}) {
                auto& h = e.createObject(std::string(title) + " Handler")
                              .addComponent<SMSConversationHandler>();
                h.dialogueUI = chat;
                h.conversation = title;
                (std::string(title) == "Anna" ? anna : bob) = h;
            }
            jumper = e.createObject("Jumper").addComponent<SMSExample>();
        });
        frame();
    }
};

TEST_F(ChatOpenerTest, FirstOpenStartsLeavingRecordsAndReopeningResumesWithoutRestarting) {
    anna->StartSMSConversation();
    frame();
    EXPECT_EQ(bubbles(), (Bubbles{"Hi, it's Anna"}));
    EXPECT_EQ(variables().getText("Conversation"), "Anna");
    choose(0);
    frame();
    anna->StopSMSConversation();
    // The record is written on stopping, so this order of choosing, stepping and stopping is what
    // gives the reopened chat three bubbles.
    EXPECT_TRUE(variables().exists("DialogueEntryRecords_Anna"));
    EXPECT_FALSE(runtime().isConversationActive());

    anna->StartSMSConversation();
    frame();
    EXPECT_EQ(bubbles(), (Bubbles{"Hi, it's Anna", "Hi Anna", "Talk later"}))
        << "the recorded entries come back, the first line is not shown twice";
}

TEST_F(ChatOpenerTest, OpeningAnotherChatUsesItsOwnHistoryAndUnrecordedChatsStartAfresh) {
    anna->StartSMSConversation();
    frame();
    bob->StartSMSConversation();  // Anna was never left: nothing recorded for her
    frame();
    EXPECT_EQ(variables().getText("Conversation"), "Bob");
    EXPECT_EQ(bubbles(), (Bubbles{"Bob here"}));
    EXPECT_FALSE(variables().exists("DialogueEntryRecords_Anna"));
    anna->StartSMSConversation();
    frame();
    EXPECT_EQ(bubbles(), (Bubbles{"Hi, it's Anna"}));
}

TEST_F(ChatOpenerTest, JumpSavesTheCurrentChatAndResumesOrStartsTheOther) {
    anna->StartSMSConversation();
    frame();
    // Unlike opening Bob directly, the jump records Anna without a separate stop.
    jumper->JumpToConversation("Bob");
    frame();
    EXPECT_TRUE(variables().exists("DialogueEntryRecords_Anna"));
    EXPECT_EQ(bubbles(), (Bubbles{"Bob here"}));
    jumper->JumpToConversation("Anna");
    frame();
    EXPECT_EQ(bubbles(), (Bubbles{"Hi, it's Anna"}));
    EXPECT_EQ(variables().getText("Conversation"), "Anna");
}

TEST_F(ChatOpenerTest, MissingChatUiIsANullReferenceBeforeAnythingHappens) {
    anna->dialogueUI = nullptr;
    EXPECT_THROW(anna->StartSMSConversation(), engine::NullReferenceError);
    // The throw must come before the variable is written, or a failed opening would leave Anna
    // marked as current.
    EXPECT_NE(variables().getText("Conversation"), "Anna");
    EXPECT_FALSE(runtime().isConversationActive());
    EXPECT_THROW(anna->StopSMSConversation(), engine::NullReferenceError);

    // The jumper was given no chat UI by this test, so the missing one is produced by destroying
    // it.
    chat->object().destroy();
    frame();
    EXPECT_THROW(jumper->JumpToConversation("Bob"), engine::NullReferenceError);
}

}  // namespace
