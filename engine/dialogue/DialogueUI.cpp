/*
 * Reaches the UI's conversation through a weak pointer, so a destroyed conversation and an ended
 * one both count as none.
 */
#include "engine/dialogue/DialogueUI.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

bool DialogueUI::selectResponse(std::size_t index) {
    // The locked pointer keeps the runner alive while choose() runs.
    auto runner = conversation_->lock();
    if (!runner || !runner->active()) {
        log().warning(fmt::format("Response {} chosen, but no conversation runs here", index),
                      describe());
        return false;
    }
    return runner->choose(index);
}

ShownConversation* DialogueUI::conversation() const {
    auto runner = conversation_->lock();
    return runner && runner->active() ? runner.get() : nullptr;
}

}  // namespace engine
