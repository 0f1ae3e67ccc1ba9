#pragma once

#include "engine/core/Component.h"

/// On a person's posts panel: shows exactly the direct children whose ZuRozePost the story
/// has unlocked, each time the panel is enabled. Children without a post keep their own
/// activation; posts deeper down are not looked at.
class ZuRozePostList : public engine::Component {
    PHONESTORY_COMPONENT(ZuRozePostList)
public:
    void onEnable() override;

    /// Activates each direct child post exactly when it is unlocked. A post that becomes
    /// active runs its own enable step (comments and likes); one already active is not
    /// refreshed.
    void Refresh();
};
