#pragma once

#include <string>

#include "engine/core/Component.h"

/// Moves the chat UI from the chat on screen to another conversation.
class SMSExample : public engine::Component {
    PHONESTORY_COMPONENT(SMSExample)
public:
    /// Saves the current chat of the scene's first chat UI, stops it, and resumes the chat
    /// titled `title` there.
    void JumpToConversation(const std::string& title);
};
