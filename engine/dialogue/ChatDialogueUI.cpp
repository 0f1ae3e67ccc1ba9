/*
 * Turns dialogue lines into message bubbles and passes each shown line to a recorder for the
 * chat's history. A live line goes through showSubtitle, which adds a bubble with no characters
 * revealed and keeps its text field in typing_; revealSubtitle then writes into that field.
 * Restored lines come through restoreMessage, complete at once and without touching typing_.
 */
#include "engine/dialogue/ChatDialogueUI.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/TypewriterText.h"

namespace engine {

// Copies the public flag and the runtime into the recorder on each call, so a changed setting
// applies from the next use. Code that needs either must come through here, not through recorder_.
ChatRecorder& ChatDialogueUI::recorder() {
    recorder_->useConversationVariable = useConversationVariable;
    recorder_->runtime = runtime();
    return *recorder_;
}

std::string ChatDialogueUI::historyVariableName() {
    return recorder().historyVariableName();
}

void ChatDialogueUI::recordDialogueEntries() {
    recorder().record();
}

void ChatDialogueUI::saveCurrentChat() {
    recorder().record();
}

bool ChatDialogueUI::resumeFromHistory() {
    return recorder().resumeFromHistory(*this, *this);
}

bool ChatDialogueUI::resumeChat(std::string_view title) {
    return recorder().resumeChat(title, *this, *this);
}

std::vector<SceneObject*> ChatDialogueUI::messages() const {
    std::vector<SceneObject*> out;
    for (const Ref<SceneObject>& message : *messages_) {
        if (SceneObject* m = message.get(); m != nullptr && !m->destroyRequested()) {
            out.push_back(m);
        }
    }
    return out;
}

void ChatDialogueUI::open(const std::string& title, bool resumed) {
    StandardDialogueUI::open(title, resumed);
    if (!resumed) {
        clearMessages();
    }
    recorder().opened(resumed);
}

void ChatDialogueUI::close() {
    hideResponses();
    *typing_ = {};
}

void ChatDialogueUI::showSubtitle(const Subtitle& line) {
    // Recorded before the empty-text check, so entries that make no bubble still reach the
    // recorder.
    recorder().shown(line);
    *typing_ = {};
    // typing_ is already cleared here, so a line without text cannot leave reveals writing into
    // the previous bubble.
    if (line.text.empty()) {
        return;
    }
    *typing_ = addMessage(line, revealedText(line.text, 0));
}

void ChatDialogueUI::revealSubtitle(const Subtitle& line, int visibleCharacters) {
    typing_->setText(revealedText(line.text, visibleCharacters));
}

void ChatDialogueUI::recordForSave() {
    recorder().record();
}

void ChatDialogueUI::gameDataReplaced() {
    // Stopping comes first, so whatever it still records or shows is wiped by the steps below.
    if (ShownConversation* running = conversation()) {
        running->stop();
    }
    recorder().forget();
    hideResponses();
    clearMessages();
}

void ChatDialogueUI::clearMessages() {
    for (const Ref<SceneObject>& message : *messages_) {
        if (SceneObject* m = message.get()) {
            m->destroy();
        }
    }
    messages_->clear();
    *typing_ = {};
}

void ChatDialogueUI::restoreMessage(const Subtitle& line) {
    if (!line.text.empty()) {
        addMessage(line, line.text);
    }
}

TextField ChatDialogueUI::addMessage(const Subtitle& line, const std::string& text) {
    SceneObject* content = messageContent.get();
    SceneObject* prototype = (line.isPlayer ? pcMessageTemplate : npcMessageTemplate).get();
    if (content == nullptr || prototype == nullptr) {
        log().warning(
            fmt::format("Message of {}:{} not shown: the chat has no message content "
                        "or no {} message template",
                        line.conversation, line.entryId, line.isPlayer ? "player" : "non-player"),
            describe());
        return {};
    }
    // The number counts list entries, destroyed bubbles included: with three entries, the next is
    // "Message 4".
    SceneObject& bubble =
        engine().instantiate(*prototype, content, fmt::format("Message {}", messages_->size() + 1));
    messages_->emplace_back(bubble);
    TextField body = TextField::in(bubble, "Text");
    if (!body) {
        body = TextField::in(bubble);
    }
    TextField name = TextField::in(bubble, "Name");
    // Without a "Text" child, body may have fallen back to the name's own label; the message then
    // takes it.
    const bool nameIsBody = name.label == body.label && name.richLabel == body.richLabel;
    if (name && !nameIsBody) {
        name.setText(line.actorName);
    }
    body.setText(text);
    bubble.setActive(true);
    return body;
}

}  // namespace engine
