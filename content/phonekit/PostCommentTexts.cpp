/*
 * Pairs localized bodies with the post's comments by index, writes the texts that differ, and
 * redraws the post only when one did. Enabling connects to the language signal and then applies
 * the current language at once, which catches up on changes missed while disabled.
 */
#include "content/phonekit/PostCommentTexts.h"

#include "Scripts/ZuRozePost.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/dialogue/DialogueManager.h"

namespace content {

void PostCommentTexts::apply(const std::string& language) {
    auto* post = object().getComponent<ZuRozePost>();
    if (post == nullptr) {
        return;
    }
    bool changed = false;
    // The shorter list ends the loop: with 3 bodies and 2 comments, the third body is left out.
    for (std::size_t i = 0; i < bodies.size() && i < post->comments.size(); ++i) {
        const std::string& body = bodies[i].in(language);
        if (post->comments[i].comment != body) {
            post->comments[i].comment = body;
            changed = true;
        }
    }
    // A hidden post keeps the new texts without a redraw.
    if (changed && post->enabled() && object().activeInHierarchy()) {
        post->Refresh();
    }
}

void PostCommentTexts::onEnable() {
    engine::DialogueManager* manager = engine::DialogueManager::findInstance();
    if (manager == nullptr) {
        return;
    }
    if (!languageChanged_.get().connected()) {
        engine::Ref<PostCommentTexts> self(this);
        languageChanged_.get() =
            manager->languageChanged().connect([self](const std::string& language) {
                if (PostCommentTexts* texts = self.get()) {
                    texts->apply(language);
                }
            });
    }
    apply(manager->language());
}

void PostCommentTexts::onDisable() {
    languageChanged_.get().disconnect();
}

}  // namespace content
