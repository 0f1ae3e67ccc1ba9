/*
 * Switches a panel's child posts on or off by their unlock variables, at each enable and at each
 * call of Refresh.
 */
#include "Scripts/ZuRozePostList.h"

#include "Scripts/ZuRozePost.h"
#include "engine/core/SceneObject.h"

void ZuRozePostList::onEnable() {
    Refresh();
}

void ZuRozePostList::Refresh() {
    engine::SceneObject& panel = object();
    for (std::size_t i = 0; i < panel.childCount(); ++i) {
        engine::SceneObject& child = panel.child(i);
        if (auto* post = child.getComponent<ZuRozePost>()) {
            child.setActive(post->IsUnlocked());
        }
    }
}
