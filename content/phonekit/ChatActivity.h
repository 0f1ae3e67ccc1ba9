#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class ChatDialogueUI;
}

namespace content {

/// Follows the chat UI from the outside, so the chat needs no hook of its own: shows the
/// typing indicator while the contact's next line waits out its delay, and re-enables the
/// message-sound object (a MessageSounds plays at every enable) when a contact's line or an
/// alert arrives.
class ChatActivity : public engine::Component {
    PHONESTORY_COMPONENT(ChatActivity)
public:
    engine::Ref<engine::ChatDialogueUI> chat;
    /// Shown while a contact is "typing".
    engine::Ref<engine::SceneObject> typingIndicator;
    /// Carries the MessageSounds.
    engine::Ref<engine::SceneObject> messageSound;
    /// The alert banner.
    engine::Ref<engine::SceneObject> alertPanel;

    /// True while the running conversation waits before a contact's line.
    bool contactTyping() const;

    void onUpdate() override;

private:
    void chime();

    std::size_t bubbles_ = 0;
    bool alertShown_ = false;
};

}  // namespace content
