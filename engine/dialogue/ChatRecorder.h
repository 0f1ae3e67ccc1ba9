#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/dialogue/ChatHistory.h"
#include "engine/dialogue/Subtitle.h"

namespace engine {

class DialogueManager;
class DialogueUI;

/// What a chat UI draws a chat's messages on: the recorder clears it and redraws recorded
/// messages through it when a chat comes back.
class ChatView {
public:
    /// Removes every message of the chat shown.
    virtual void clearMessages() = 0;
    /// Adds a recorded message whole (no typewriter). `line` may have an empty text (an entry
    /// that only branched); a view draws nothing for it.
    virtual void restoreMessage(const Subtitle& line) = 0;

protected:
    ~ChatView() = default;
};

/// The history side of a chat UI: the entries its current chat has shown, the story variable
/// that keeps them (ChatHistory text), and bringing a chat back from it.
///
/// The history variable of a chat is named when the chat is opened: "DialogueEntryRecords_"
/// + the text of the story variable "Conversation" (useConversationVariable on, the default),
/// else "DialogueEntryRecords" for every chat. The current chat keeps that name until another
/// chat is opened, so recording writes where the chat came from even when "Conversation"
/// changed meanwhile. Recording writes the variable only when asked (record()); the save
/// system asks before every save.
///
/// Every operation works on the runtime it is given (`runtime`, which the chat UI sets to the
/// runtime the UI serves); without one, it logs a warning and does nothing. Main thread only.
class ChatRecorder {
public:
    static constexpr std::string_view HistoryVariable = "DialogueEntryRecords";
    static constexpr std::string_view ConversationVariable = "Conversation";

    /// Name each chat's history after the "Conversation" variable.
    bool useConversationVariable = true;
    /// The dialogue runtime whose variables keep the chats and whose conversations they run.
    Ref<DialogueManager> runtime;

    /// The history variable's name for the chat that "Conversation" names now.
    std::string historyVariableName() const;

    // Calls from the chat UI's dialogue-UI hooks -------------------------------------------------

    /// A conversation opened in the UI. A fresh start begins a new chat (no entries, its
    /// history variable named now); a resumed one continues the chat resume() brought back.
    void opened(bool resumed);
    /// The UI showed an entry (also one without text): it joins the chat's records.
    void shown(const Subtitle& line);
    /// Drops the current chat without recording it (its variable stays as it was).
    void forget();

    // Operations ----------------------------------------------------------------------------------

    /// Writes the current chat's records into its history variable. False (nothing written)
    /// when no chat has been opened.
    bool record();
    /// Brings back the chat named by "Conversation": redraws its recorded messages on `view`
    /// and continues its conversation in `ui` after the last recorded entry, without running
    /// any recorded entry's script again. Recorded entries the database no longer has are
    /// left out (a warning). Without a history, or with a damaged one (an error), the
    /// conversation titled by "Conversation" starts from its beginning. False when nothing
    /// could be shown.
    bool resumeFromHistory(DialogueUI& ui, ChatView& view);
    /// Sets "Conversation" to `title`, then resumes that chat from its history when it has
    /// one, else starts its conversation in `ui`.
    bool resumeChat(std::string_view title, DialogueUI& ui, ChatView& view);

    bool hasChat() const { return !chatVariable_.empty(); }
    /// The history variable of the current chat; empty when none is open.
    const std::string& chatVariable() const { return chatVariable_; }
    /// The entries the current chat has shown, oldest first.
    const std::vector<ChatRecord>& records() const { return records_; }

private:
    /// The runtime, or null with a warning that `operation` cannot be done.
    DialogueManager* served(std::string_view operation) const;
    bool startFresh(DialogueManager& manager, DialogueUI& ui);

    std::string chatVariable_;
    std::vector<ChatRecord> records_;
};

}  // namespace engine
