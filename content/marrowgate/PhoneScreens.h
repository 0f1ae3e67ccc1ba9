#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace content {

/// Which of the phone's two screens is up: the home screen with the contacts, or the chat.
/// Contact buttons call showChat before their conversation handler opens the chat; the chat's
/// back button calls showHome after the handler has left it.
class PhoneScreens : public engine::Component {
    PHONESTORY_COMPONENT(PhoneScreens)
public:
    engine::Ref<engine::SceneObject> homeScreen;
    engine::Ref<engine::SceneObject> chatScreen;

    void showHome() { show(false); }
    void showChat() { show(true); }
    bool chatShown() const { return chatScreen && chatScreen->activeSelf(); }

private:
    void show(bool chat) {
        if (homeScreen) {
            homeScreen->setActive(!chat);
        }
        if (chatScreen) {
            chatScreen->setActive(chat);
        }
    }
};

}  // namespace content
