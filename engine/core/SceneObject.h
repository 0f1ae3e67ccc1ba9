#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class Scene;

/// A named node of a scene: a tag, an own active flag, a parent, ordered children and
/// components. The scene owns its root objects, every object owns its children and its
/// components. Create objects with Engine::createObject or Engine::instantiate; hold them
/// with Ref<SceneObject>.
///
/// Structural changes (activation, new children, moves) may be made from any hook; the
/// engine walks by index and re-reads what it walks, so the hooks of a change run inside
/// the call that made it.
class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    /// The scene the object's root lies in (the active scene, or the kept objects).
    Scene& scene() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// "Root/Child/Grandchild".
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    /// True when this object and every parent are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs the creation, enable and disable hooks of the subtree inside the call.
    void setActive(bool active);

    /// The parent, or null for a root object of its scene.
    SceneObject* parent() const { return parent_; }
    /// Moves this object under `parent` (null: to the root of its scene) at sibling position
    /// `index` (-1 or past the end: last). Moving it under itself or a descendant is refused
    /// with a logged error.
    void setParent(SceneObject* parent, int index = -1);
    bool isDescendantOf(const SceneObject& ancestor) const;

    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const { return *children_.at(index); }
    /// Sibling position among the parent's children (or the scene's roots).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(-1); }
    /// A direct child by name, or a descendant by a path "a/b/c"; null when absent.
    SceneObject* findChild(std::string_view nameOrPath) const;

    /// Adds a component. On an object that is active in the hierarchy its onCreate and
    /// onEnable run inside this call.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attachComponent(std::move(owned));
        return ref;
    }
    Component& attachComponent(std::unique_ptr<Component> component);

    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_.at(index); }

    /// The first component of type T on this object, or null.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (!c->freed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->freed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// The first T on this object or a descendant, in hierarchy order (depth first, sibling
    /// order). Inactive objects are skipped unless `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (auto* t = getComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Every T on this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// The first T on this object or the nearest parent that has one, or null.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (auto* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    /// Marks the object and its subtree for destruction at the end of the frame. Until then
    /// it stays where it is, still a child of its parent.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    /// Keeps the object's root across scene loads.
    void keepAcrossLoads();

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    friend class Engine;
    friend class Scene;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->freed_) {
                out.push_back(t);
            }
        }
        for (const auto& child : children_) {
            child->collectInChildren(out, includeInactive);
        }
    }
    std::vector<std::unique_ptr<SceneObject>>& siblings() const;

    Engine* engine_;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::shared_ptr<detail::Anchor> anchor_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool dying_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// The objects of one loaded scene (or the kept objects), roots in order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    std::size_t rootCount() const { return roots_.size(); }
    SceneObject& root(std::size_t index) const { return *roots_.at(index); }
    /// A root object by name, or a descendant by a path "root/child"; null when absent.
    SceneObject* find(std::string_view nameOrPath) const;

private:
    friend class SceneObject;
    friend class Engine;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
