/*
 * Switches the dialogue runtime to one contact's chat and leaves it again, keeping progress in the
 * story variables.
 */
#include "Chats/SMSConversationHandler.h"

#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"

using engine::DialogueManager;

void SMSConversationHandler::StartSMSConversation() {
    auto& runtime = DialogueManager::instance();
    // The UI is made current before anything is resumed or started.
    runtime.setDialogueUI(*dialogueUI);
    runtime.variables().setText("Conversation", conversation);
    const std::string history = dialogueUI->historyVariableName();
    if (runtime.variables().exists(history)) {
        dialogueUI->resumeFromHistory();
    } else {
        runtime.startConversation(conversation);
    }
}

void SMSConversationHandler::StopSMSConversation() {
    // The history is recorded first, while the conversation has not yet been stopped.
    dialogueUI->recordDialogueEntries();
    if (DialogueManager::hasInstance()) {
        DialogueManager::instance().stopConversation();
    }
}
