#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/dialogue/ChatRecorder.h"
#include "engine/dialogue/StandardDialogueUI.h"

namespace engine {

class SceneObject;

/// The chat-style dialogue UI: every line is a message bubble in a scrolling chat, the
/// player's choices are response buttons (StandardDialogueUI), and the chat's history is
/// recorded in a story variable so that the chat can be left and resumed (ChatRecorder).
///
/// Bubbles: a line of another actor is a copy of `npcMessageTemplate`, one of the player a
/// copy of `pcMessageTemplate` (both kept inactive in the scene), made as the last child of
/// `messageContent` and named "Message 1", "Message 2"... in the chat's order. The bubble's
/// text goes to the label (plain or rich) of its child named "Text", else to its first
/// label, revealed by the typewriter; the label of a child named "Name" gets the speaker's
/// name. Entries without text
/// make no bubble. Opening a new chat (a conversation started, not resumed) clears the
/// bubbles; they stay when a conversation ends, so a finished chat stays readable.
///
/// History (see ChatRecorder for the naming and the format):
/// - historyVariableName(): "DialogueEntryRecords_" + the text of "Conversation" when
///   `useConversationVariable` is on (the default), else "DialogueEntryRecords".
/// - recordDialogueEntries() / saveCurrentChat(): write the current chat's shown entries into
///   its history variable, inside the call.
/// - resumeFromHistory(): redraw the recorded bubbles of the chat named by "Conversation" and
///   continue its conversation after the last recorded entry, without running any recorded
///   entry's script again.
/// - resumeChat(title): "Conversation" = title, then resume that chat from its history when it
///   has one, else start it.
/// The save system records the current chat before every save; a load or a reset of the game
/// state stops the chat's conversation and clears the chat (its old entries are not written
/// back).
///
/// Conversations resumed or started here run in this UI; alerts go to the runtime's current
/// UI. Main thread only.
class ChatDialogueUI : public StandardDialogueUI, public ChatView {
    PHONESTORY_COMPONENT(ChatDialogueUI)
public:
    Ref<SceneObject> messageContent;
    Ref<SceneObject> npcMessageTemplate;
    Ref<SceneObject> pcMessageTemplate;
    /// Name each chat's history after the "Conversation" variable.
    bool useConversationVariable = true;

    std::string historyVariableName();
    void recordDialogueEntries();
    void saveCurrentChat();
    /// False when nothing could be shown (no runtime, or no conversation to start).
    bool resumeFromHistory();
    bool resumeChat(std::string_view title);

    /// The bubbles of the chat shown, oldest first (destroyed ones left out).
    std::vector<SceneObject*> messages() const;
    /// The entries the current chat has shown.
    const std::vector<ChatRecord>& records() const { return recorder_->records(); }
    /// The history variable the current chat records into; empty when none is open.
    const std::string& chatVariable() const { return recorder_->chatVariable(); }

    void open(const std::string& title, bool resumed) override;
    void close() override;
    void showSubtitle(const Subtitle& line) override;
    void revealSubtitle(const Subtitle& line, int visibleCharacters) override;
    void recordForSave() override;
    void gameDataReplaced() override;

    void clearMessages() override;
    void restoreMessage(const Subtitle& line) override;

private:
    ChatRecorder& recorder();
    /// A new bubble for `line` showing `text`, and its text field; an empty field without a
    /// template or a content object.
    TextField addMessage(const Subtitle& line, const std::string& text);

    // A copy shows no chat: no bubbles, no records.
    NotCopied<ChatRecorder> recorder_;
    NotCopied<std::vector<Ref<SceneObject>>> messages_;
    /// The text of the bubble being typed.
    NotCopied<TextField> typing_;
};

}  // namespace engine
