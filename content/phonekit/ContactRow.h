#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/ChatHistory.h"

namespace engine {
class ChatDialogueUI;
namespace ui {
class RichLabel;
}
}  // namespace engine

namespace content {

/// A row of the Messages list: shows the chat's last message with the time it arrived and a
/// badge of the messages not yet read. It follows the chat's recorded history (the chat UI's
/// own records while that chat is open), so it needs no hook in the chat; an alert that names
/// the contact also counts as unread until the chat is opened.
class ContactRow : public engine::Component {
    PHONESTORY_COMPONENT(ContactRow)
public:
    std::string key;
    std::string conversation;
    engine::Ref<engine::ChatDialogueUI> chat;
    /// Shown while a chat is open; this row's chat is read while it shows.
    engine::Ref<engine::SceneObject> chatScreen;
    engine::Ref<engine::ui::RichLabel> alertText;
    engine::Ref<engine::ui::RichLabel> lastMessage;
    engine::Ref<engine::ui::RichLabel> time;
    engine::Ref<engine::SceneObject> badge;
    engine::Ref<engine::ui::RichLabel> badgeCount;

    int unread() const { return unread_; }
    void onUpdate() override;

private:
    bool chatOpen() const;
    /// The history's lines, from the chat UI or the story variable; -1 when unknown.
    void follow();
    void followAlert();

    std::size_t lines_ = 0;
    bool linesKnown_ = false;
    int unread_ = 0;
    bool alertCounted_ = false;
    std::string historyText_;
    /// The open chat's records when they were last counted.
    std::vector<engine::ChatRecord> shownRecords_;
};

}  // namespace content
