/*
 * Keeps a contact's row in step with the chat by counting the lines of its history that have text.
 * follow() takes the records from the chat UI while it holds this conversation and from the story
 * variable otherwise, and turns growth of the count into unread messages. followAlert() adds one
 * for an alert naming the contact. onUpdate runs both before it clears the count for an open chat
 * and refreshes the badge.
 */
#include "content/phonekit/ContactRow.h"

#include "Scripts/TextMatching.h"
#include "engine/core/Engine.h"
#include "engine/culture/CultureContext.h"
#include "engine/culture/DateTimeFormat.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/ChatHistory.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/ui/RichLabel.h"

namespace content {

// The chat UI may still hold this conversation after its screen is hidden, so both the screen and
// the variable name are tested.
bool ContactRow::chatOpen() const {
    return chat && chatScreen && chatScreen->activeInHierarchy() &&
           chat->chatVariable() == "DialogueEntryRecords_" + conversation;
}

void ContactRow::follow() {
    if (!engine::DialogueManager::hasInstance() || !chat) {
        return;
    }
    auto& runtime = engine::DialogueManager::instance();
    std::vector<engine::ChatRecord> parsed;
    const std::vector<engine::ChatRecord>* records = &parsed;
    if (chat->chatVariable() == "DialogueEntryRecords_" + conversation) {
        // The open chat's lines are looked at again only when they changed: the loop below
        // formats every line's subtitle, and a long chat has many.
        const std::vector<engine::ChatRecord>& shown = chat->records();
        if (linesKnown_ && shown == shownRecords_) {
            return;
        }
        shownRecords_ = shown;
        records = &shownRecords_;
    } else {
        const std::string text =
            runtime.variables().getText("DialogueEntryRecords_" + conversation);
        if (linesKnown_ && text == historyText_) {
            return;
        }
        // Stored before parsing, so a text that cannot be parsed is tried once and not every
        // frame; it then counts as an empty history.
        historyText_ = text;
        std::string error;
        if (auto history = engine::ChatHistory::fromText(text, error)) {
            parsed = std::move(history->records);
        }
    }
    // Only lines with text count: branching entries are recorded too.
    std::string last;
    std::size_t lines = 0;
    for (const engine::ChatRecord& record : *records) {
        const engine::Conversation* in = runtime.database().findConversation(record.conversation);
        const engine::DialogueEntry* entry =
            in != nullptr ? in->findEntry(record.entryId) : nullptr;
        // Records whose conversation or entry the database does not have are passed over and do
        // not count.
        if (entry == nullptr) {
            continue;
        }
        std::string text = runtime.subtitle(*in, *entry).text;
        if (!text.empty()) {
            last = std::move(text);
            ++lines;
        }
    }
    if (lines == lines_ && linesKnown_) {
        return;
    }
    // The first count only sets the baseline: lines already there when the row starts are neither
    // unread nor given a time. Later, going from 3 to 5 lines with the chat closed adds 2.
    if (linesKnown_ && lines > lines_) {
        if (!chatOpen()) {
            unread_ += static_cast<int>(lines - lines_);
        }
        if (time) {
            const auto& context = engine().service<engine::CultureContext>();
            time->setText(engine::formatDateTime(context.now(), "HH:mm", context.current()));
        }
    }
    lines_ = lines;
    linesKnown_ = true;
    if (lastMessage) {
        lastMessage->setText(last.empty() ? "No messages yet" : last);
    }
}

// Counts a banner at most once for as long as it stays up; hiding it arms the row for the next
// one.
void ContactRow::followAlert() {
    const bool shown = alertText && alertText->object().parent() != nullptr &&
                       alertText->object().parent()->activeInHierarchy();
    if (!shown) {
        alertCounted_ = false;
        return;
    }
    // The key must stand as a whole word, so a name that is merely part of a longer word does not
    // count.
    if (!alertCounted_ && TextMatching::lastWholeWordPosition(alertText->text(), key) >= 0) {
        alertCounted_ = true;
        if (!chatOpen()) {
            ++unread_;
        }
    }
}

void ContactRow::onUpdate() {
    follow();
    followAlert();
    // Cleared after both counts, so nothing added in this frame leaves a badge on a chat that is
    // being read.
    if (chatOpen()) {
        unread_ = 0;
    }
    if (badge) {
        badge->setActive(unread_ > 0);
    }
    if (badgeCount && unread_ > 0) {
        badgeCount->setText(std::to_string(unread_));
    }
}

}  // namespace content
