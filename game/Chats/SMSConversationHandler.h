#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ChatDialogueUI;
}

/// Opens and leaves one contact's chat: one handler per conversation, bound by the scene to
/// the contact's button (StartSMSConversation) and to the control that leaves the chat
/// (StopSMSConversation). All lasting state lives in the story variables.
class SMSConversationHandler : public engine::Component {
    PHONESTORY_COMPONENT(SMSConversationHandler)
public:
    /// The chat UI that shows this conversation.
    engine::Ref<engine::ChatDialogueUI> dialogueUI;
    /// The conversation's title in the story database.
    std::string conversation;

    /// Makes the chat UI current, sets "Conversation" to the title, then resumes the chat from
    /// its history when it has one, else starts the conversation.
    void StartSMSConversation();
    /// Records the chat's history, then stops the active conversation.
    void StopSMSConversation();
};
