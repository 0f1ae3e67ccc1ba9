#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class ChatDialogueUI;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace content {

/// Follows the chat UI from the outside, so the chat needs no hook of its own: shows the
/// typing indicator while the contact's next line waits out its delay, and re-enables the
/// message-sound object (a MessageSounds plays at every enable) when a contact's line or an
/// alert arrives. The composer at the foot of the chat takes its room only while it offers
/// replies; otherwise the message list reaches down to the screen's edge.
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
    /// The composer (anchored to the screen's foot) and the message list's viewport, which
    /// ends where the composer begins; the list's top is `listTop` below the screen's top.
    engine::Ref<engine::ui::RectTransform> composer;
    engine::Ref<engine::ui::RectTransform> messageList;
    float listTop = 0.0f;
    /// The composer's height while it offers replies.
    float composerHeight = 0.0f;
    /// How far above the list's foot the typing indicator sits.
    float typingGap = 8.0f;

    /// True while the running conversation waits before a contact's line.
    bool contactTyping() const;

    void onUpdate() override;

private:
    void chime();
    void fitComposer();

    std::size_t bubbles_ = 0;
    bool alertShown_ = false;
};

}  // namespace content
