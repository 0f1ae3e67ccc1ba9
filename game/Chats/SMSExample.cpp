/*
 * Swaps the chat shown by the first chat UI found.
 */
#include "Chats/SMSExample.h"

#include "engine/core/Engine.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"

void SMSExample::JumpToConversation(const std::string& title) {
    engine::Ref<engine::ChatDialogueUI> chat(engine().findFirst<engine::ChatDialogueUI>());
    // Saving precedes the stop, so the chat is stored before its conversation ends.
    chat->saveCurrentChat();
    if (engine::DialogueManager::hasInstance()) {
        engine::DialogueManager::instance().stopConversation();
    }
    chat->resumeChat(title);
}
