#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Signal.h"
#include "engine/dialogue/StoryDatabase.h"

namespace content {

/// Keeps a fan-site post's comments in the story's current language: it gives the
/// ZuRozePost on its object the comment bodies in that language when it is enabled and at
/// every change of the language, and rebuilds the shown comments when they changed. A copy
/// of the post (the home feed's) carries its own.
class PostCommentTexts : public engine::Component {
    PHONESTORY_COMPONENT(PostCommentTexts)
public:
    /// One per comment of the post, in its order: the body as the post shows it.
    std::vector<engine::LocalizedText> bodies;

    void onEnable() override;
    void onDisable() override;

    /// Puts the bodies in `language` into the post; rebuilds its comments when one changed.
    void apply(const std::string& language);

private:
    /// A copy listens once it is enabled.
    engine::NotCopied<engine::Connection> languageChanged_;
};

}  // namespace content
