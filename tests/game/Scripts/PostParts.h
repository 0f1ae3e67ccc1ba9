#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Scripts/ZuRozePost.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"

namespace gametest {

/// A fan-site post as the scene authors them: two hearts, a like count and a text panel
/// holding an inactive comment template whose label lies one level down.
struct PostParts {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<ZuRozePost> post;
    engine::Ref<engine::ui::RichLabel> count;
    engine::Ref<engine::SceneObject> heart, filled, texts, commentTemplate;

    /// Made inactive, so the caller sets the story up before the post's first enable.
    static PostParts make(engine::SceneObject& parent, const std::string& name) {
        namespace ui = engine::ui;
        PostParts p;
        auto& o = ui::makePanel(parent, {.name = name, .active = false}).object();
        p.object = o;
        p.heart = ui::makeButton(o, {.name = "Heart"}).object();
        p.filled = ui::makeButton(o, {.name = "HeartFilled"}).object();
        p.count = ui::makeRichLabel(o, {.name = "Likes"});
        p.texts = ui::makePanel(o, {.name = "Texts"}).object();
        auto& templ =
            ui::makePanel(*p.texts, {.name = "CommentTemplate", .active = false}).object();
        auto& body = ui::makePanel(templ, {.name = "Body"}).object();
        ui::makeRichLabel(body, {.name = "Text", .text = "template text"});
        p.commentTemplate = templ;
        auto& post = o.addComponent<ZuRozePost>();
        post.commentTemplate = p.commentTemplate;
        post.commentsParent = p.texts;
        post.likeNumberText = p.count;
        post.likeButton = p.heart;
        post.likeButtonFilled = p.filled;
        p.post = post;
        return p;
    }
};

/// The comment copies under `parent` that outlive this frame: name and label text.
inline std::vector<std::pair<std::string, std::string>> liveComments(
    const engine::SceneObject& parent) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        const auto& child = parent.child(i);
        if (child.destroyRequested() || !child.name().starts_with(ZuRozePost::SpawnedPrefix)) {
            continue;
        }
        auto* label = child.getComponentInChildren<engine::ui::RichLabel>(true);
        out.emplace_back(child.name(), label != nullptr ? label->text() : "");
    }
    return out;
}

inline void tap(const engine::Ref<engine::SceneObject>& heart) {
    heart->getComponent<engine::ui::Button>()->onClick.invoke();
}

}  // namespace gametest
