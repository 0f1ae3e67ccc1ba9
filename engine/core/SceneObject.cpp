/*
 * Keeps the ownership tree of scene objects consistent while nodes are moved, activated, searched
 * and given components. A node sits in one owning list, its parent's children or its scene's
 * roots. Moves shift the unique_ptr between lists, so the object's address and anchor stay the
 * same. Lists and links are updated before the engine is told, since the hooks it runs may change
 * the tree again.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), anchor_(std::make_shared<detail::Anchor>()), name_(std::move(name)) {
    anchor_->object = this;
}

SceneObject::~SceneObject() {
    // Children and components go first so that nothing of the subtree outlives its anchor.
    children_.clear();
    components_.clear();
    // Someone may still hold a locked anchor, so the pointer is cleared to make it resolve to
    // null.
    anchor_->object = nullptr;
}

// Only the root's scene_ is read; a node below it may hold null or an earlier scene.
Scene& SceneObject::scene() const {
    const SceneObject* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    return *root->scene_;
}

std::string SceneObject::path() const {
    if (parent_ == nullptr) {
        return name_;
    }
    return parent_->path() + "/" + name_;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    engine_->refresh(*this);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::siblings() const {
    if (parent_ != nullptr) {
        return parent_->children_;
    }
    return scene().roots_;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

int SceneObject::siblingIndex() const {
    const auto& list = siblings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index is the final position, as erasing shifts later siblings down first: in [A, B, C, D],
// moving A to 2 gives [B, C, D], then [B, C, A, D]. A negative or too large index means last.
void SceneObject::setSiblingIndex(int index) {
    auto& list = siblings();
    const int from = siblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    const int to = (index < 0 || index > last) ? last : index;
    if (from < 0 || from == to) {
        return;
    }
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
    if (parent_ != nullptr) {
        engine_->notifyChildrenChanged(*parent_);
    }
}

void SceneObject::setParent(SceneObject* parent, int index) {
    if (parent == this || (parent != nullptr && parent->isDescendantOf(*this))) {
        engine_->log().error(
            fmt::format("cannot move '{}' under itself or one of its descendants", path()), path());
        return;
    }
    // The scene and the old list are both found through parent_, so they are read before it
    // changes.
    Scene& fromScene = scene();
    SceneObject* oldParent = parent_;
    auto& from = siblings();
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);

    parent_ = parent;
    if (parent == nullptr) {
        scene_ = &fromScene;
    }
    auto& to = parent != nullptr ? parent->children_ : fromScene.roots_;
    // The index counts after the removal: moving A to 2 within [A, B, C] leaves [B, C], so A goes
    // to the end.
    const auto at =
        (index < 0 || static_cast<std::size_t>(index) > to.size()) ? to.end() : to.begin() + index;
    to.insert(at, std::move(owned));

    for (SceneObject* changed : {oldParent, parent}) {
        if (changed != nullptr) {
            engine_->notifyChildrenChanged(*changed);
        }
    }
    engine_->refresh(*this);
}

// Takes one path part per call: "a/b" looks for a child a, then for b beneath it. Siblings may
// share a name, so when the rest is not under the first match, the next one is tried.
SceneObject* SceneObject::findChild(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const auto head = nameOrPath.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name_ == head) {
            if (slash == std::string_view::npos) {
                return c.get();
            }
            if (auto* found = c->findChild(nameOrPath.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

// The owner is set and the component listed before the engine gets it, because syncing can run
// hooks that use both. The reference stays valid, as only the owning pointer moves.
Component& SceneObject::attachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_->registerComponent(c);
    engine_->syncComponent(c);
    return c;
}

void SceneObject::destroy() {
    engine_->requestDestroy(*this);
}

void SceneObject::keepAcrossLoads() {
    SceneObject* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    Scene& from = root->scene();
    Scene& kept = engine_->keptObjects();
    if (&from == &kept) {
        return;
    }
    auto it = std::find_if(from.roots_.begin(), from.roots_.end(),
                           [root](const auto& p) { return p.get() == root; });
    // The early return ensures these are two different lists, so growing the kept one leaves the
    // iterator valid for the erase.
    kept.roots_.push_back(std::move(*it));
    from.roots_.erase(it);
    root->scene_ = &kept;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const auto head = nameOrPath.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() == head) {
            if (slash == std::string_view::npos) {
                return r.get();
            }
            if (auto* found = r->findChild(nameOrPath.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
