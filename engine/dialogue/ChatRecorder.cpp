/*
 * Keeps the list of entries the current chat has shown, writes it to a story variable as text, and
 * rebuilds a chat from that text. UI hooks feed the list, and the variable's name is fixed when a
 * chat opens or is resumed, so a later write goes to the same place. Resuming parses the text,
 * looks up each entry in the database, and only then redraws the view and hands the last entry
 * found to the manager. Where no usable history exists, control falls back to an ordinary start.
 */
#include "engine/dialogue/ChatRecorder.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"

namespace engine {
namespace {

constexpr const char* LogContext = "ChatRecorder";

}  // namespace

// The warning needs a current engine to log through; without one the caller just gets null.
DialogueManager* ChatRecorder::served(std::string_view operation) const {
    DialogueManager* manager = runtime.get();
    if (manager == nullptr) {
        if (Engine* engine = Engine::current()) {
            engine->log().warning(
                fmt::format("Cannot {} the chat: no dialogue runtime serves it", operation),
                LogContext);
        }
    }
    return manager;
}

std::string ChatRecorder::historyVariableName() const {
    if (!useConversationVariable) {
        return std::string(HistoryVariable);
    }
    DialogueManager* running = served("name the history of");
    // Without a runtime the name still gets a suffix, "DialogueEntryRecords_nil", so it never
    // equals the shared name used when the option is off.
    const std::string conversation =
        running != nullptr ? running->variables().getText(ConversationVariable) : "nil";
    return fmt::format("{}_{}", HistoryVariable, conversation);
}

void ChatRecorder::opened(bool resumed) {
    // The records and the variable name were already set by resumeFromHistory() before it asked
    // the manager to resume; clearing here would lose them.
    if (resumed) {
        return;
    }
    records_.clear();
    chatVariable_ = historyVariableName();
}

void ChatRecorder::shown(const Subtitle& line) {
    records_.push_back({line.conversation, line.entryId});
}

void ChatRecorder::forget() {
    records_.clear();
    chatVariable_.clear();
}

bool ChatRecorder::record() {
    if (!hasChat()) {
        return false;
    }
    DialogueManager* running = served("record");
    if (running == nullptr) {
        return false;
    }
    // Writes the full list each time, replacing the variable's former text, so repeated calls do
    // not add entries twice.
    running->variables().setText(chatVariable_, ChatHistory{records_}.toText());
    return true;
}

bool ChatRecorder::startFresh(DialogueManager& manager, DialogueUI& ui) {
    return manager.startConversation(manager.variables().getText(ConversationVariable), ui);
}

bool ChatRecorder::resumeFromHistory(DialogueUI& ui, ChatView& view) {
    DialogueManager* running = served("resume");
    if (running == nullptr) {
        return false;
    }
    Log& log = running->log();
    const std::string name = historyVariableName();
    // A chat without a history is a normal first visit, so nothing is logged.
    if (!running->variables().exists(name)) {
        return startFresh(*running, ui);
    }
    std::string error;
    std::optional<ChatHistory> history =
        ChatHistory::fromText(running->variables().getText(name), error);
    if (!history) {
        log.error(fmt::format("The chat history in '{}' is damaged ({}); the chat starts from its "
                              "beginning",
                              name, error),
                  LogContext);
        return startFresh(*running, ui);
    }

    // Entries are looked up afresh: the story may have changed since the history was made.
    struct Found {
        ChatRecord record;
        const Conversation* conversation;
        const DialogueEntry* entry;
    };
    // Everything is resolved before the view or the records are touched, so the fallback below
    // leaves both as they were until the new conversation opens.
    std::vector<Found> found;
    std::size_t missing = 0;
    for (const ChatRecord& record : history->records) {
        const Conversation* conversation =
            running->database().findConversation(record.conversation);
        const DialogueEntry* entry =
            conversation ? conversation->findEntry(record.entryId) : nullptr;
        if (entry == nullptr) {
            ++missing;
        } else {
            found.push_back({record, conversation, entry});
        }
    }
    if (missing > 0) {
        log.warning(fmt::format("{} recorded entries in '{}' are no longer in the story and are "
                                "left out",
                                missing, name),
                    LogContext);
    }
    // Also reached when the history parsed well but holds no runs.
    if (found.empty()) {
        return startFresh(*running, ui);
    }

    view.clearMessages();
    records_.clear();
    for (const Found& item : found) {
        view.restoreMessage(running->subtitle(*item.conversation, *item.entry));
        // Only entries that were found are kept, so the next record() writes a history without the
        // missing ones.
        records_.push_back(item.record);
    }
    // Must be set before the resume call, since opened(true) leaves the name alone.
    chatVariable_ = name;
    // The last entry still in the story, not the last recorded: with 0, 1, 2, 4 recorded and 4
    // gone, the chat goes on after 2.
    const Found& last = found.back();
    return running->resumeConversation(last.conversation->title, last.entry->id, ui);
}

bool ChatRecorder::resumeChat(std::string_view title, DialogueUI& ui, ChatView& view) {
    DialogueManager* running = served("resume");
    if (running == nullptr) {
        return false;
    }
    // Set before the lookup below, because historyVariableName() builds the name from this
    // variable.
    running->variables().setText(ConversationVariable, title);
    if (running->variables().exists(historyVariableName())) {
        return resumeFromHistory(ui, view);
    }
    return running->startConversation(title, ui);
}

}  // namespace engine
