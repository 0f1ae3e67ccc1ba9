/*
 * Compares the chat UI and the alert banner with what was seen a frame before and reacts to the
 * differences. Each update sets the typing indicator, lays out the foot of the chat, then looks
 * for new bubbles and a newly shown alert. The bubble count and the alert flag are stored only
 * after they have been compared, since they are what the next frame is measured against.
 */
#include "content/phonekit/ChatActivity.h"

#include "content/phonekit/PhoneWidgets.h"
#include "engine/core/Engine.h"
#include "engine/culture/CultureContext.h"
#include "engine/culture/DateTimeFormat.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/ConversationRunner.h"
#include "engine/dialogue/StoryDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

namespace content {

// A conversation of another type than ConversationRunner, or none, counts as not typing, and so
// does a delay before the player's own line.
bool ChatActivity::contactTyping() const {
    const auto* runner =
        chat ? dynamic_cast<const engine::ConversationRunner*>(chat->conversation()) : nullptr;
    if (runner == nullptr || runner->state() != engine::ConversationRunner::State::Delaying) {
        return false;
    }
    const engine::DialogueEntry* next = runner->currentEntry();
    return next != nullptr && !next->isPlayer;
}

// Switching off first matters: the sound plays on enable, and an object that is already active
// would not be enabled again.
void ChatActivity::chime() {
    if (engine::SceneObject* sound = messageSound.get()) {
        sound->setActive(false);
        sound->setActive(true);
    }
}

// Reads chat without a check, so onUpdate calls it only after its own test for null.
void ChatActivity::fitComposer() {
    const bool offering = chat->responseMenu && chat->responseMenu->activeSelf();
    const float foot = offering ? composerHeight : 0.0f;
    if (composer) {
        composer->sizeDelta.y = foot;
    }
    if (messageList) {
        widgets::fillBetween(*messageList, listTop, foot);
    }
    if (auto* typing = typingIndicator ? typingIndicator->getComponent<engine::ui::RectTransform>()
                                       : nullptr) {
        typing->anchoredPosition.y = foot + typingGap;
    }
}

void ChatActivity::onUpdate() {
    if (typingIndicator) {
        typingIndicator->setActive(contactTyping());
    }
    if (!chat) {
        return;
    }
    fitComposer();
    // From 5 bubbles to 6 is an arrival; from 0 to 5 is silent, though all five get a time below.
    // If the count shrinks, the loop starts at the end and stamps nothing.
    const auto messages = chat->messages();
    // A resumed chat redraws many bubbles at once; only single new lines are arrivals, and
    // only the contact's (received bubbles hang from the left edge) make a sound.
    if (messages.size() == bubbles_ + 1) {
        const auto* rect = messages.back()->getComponent<engine::ui::RectTransform>();
        if (rect != nullptr && rect->anchorMin.x < 0.5f) {
            chime();
        }
    }
    // Each bubble shows when it arrived (a redrawn chat shows the time it was opened again).
    for (std::size_t i = bubbles_ < messages.size() ? bubbles_ : messages.size();
         i < messages.size(); ++i) {
        if (engine::SceneObject* time = messages[i]->findChild("Time")) {
            if (auto* label = time->getComponent<engine::ui::RichLabel>()) {
                const auto& context = engine().service<engine::CultureContext>();
                label->setText(engine::formatDateTime(context.now(), "HH:mm", context.current()));
            }
        }
    }
    bubbles_ = messages.size();
    const bool alert = alertPanel && alertPanel->activeSelf();
    // Only the change from hidden to shown sounds, so a banner that stays up chimes once.
    if (alert && !alertShown_) {
        chime();
    }
    alertShown_ = alert;
}

}  // namespace content
