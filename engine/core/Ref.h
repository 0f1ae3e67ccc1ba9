#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace engine {

class SceneObject;
class Component;

/// Raised when a missing reference is used: the object or component it named has been
/// destroyed, or it was never set. The engine catches it at the hook, listener or routine
/// step that raised it and writes it to the log as an error.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The text a caught error is logged with: "NullReferenceError: ..." for a missing
/// reference, the message of any other exception.
std::string describeError(std::exception_ptr error);

namespace detail {

/// What a weak reference points at. The object or component owns its anchor; when it is
/// freed, the anchor goes with it and every reference to it tests as missing.
struct Anchor {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

/// Active while the engine copies a template. References copied meanwhile that point
/// into the template are re-pointed at the matching part of the copy. One copy at a time
/// on the main thread; the guard restores the previous context on exit.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void map(const Anchor* from, std::shared_ptr<Anchor> to) { map_[from] = std::move(to); }
    /// The anchor of the copy that stands for `from`, or null when `from` lies outside.
    std::shared_ptr<Anchor> find(const Anchor* from) const;

    /// The context of the copy in progress, or null.
    static CloneContext* active();

private:
    std::unordered_map<const Anchor*, std::shared_ptr<Anchor>> map_;
    CloneContext* previous_;
};

template <class T>
T* resolve(Anchor* a) {
    if (a == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(a->component);
    } else {
        return static_cast<T*>(a->object);
    }
}

}  // namespace detail

/// A weak reference to a scene object (`Ref<SceneObject>`) or a component (`Ref<T>` for a
/// component type T). It tests as missing once its target has been freed, which happens at
/// the end of the frame in which the target was destroyed. Using a missing reference through
/// `*` or `->` throws NullReferenceError; `get()` gives null instead.
///
/// Copying a reference while the engine copies a template re-points it into the copy when
/// its target lies inside the template.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            anchor_ = target->anchor();
        }
    }
    Ref(T& target) : anchor_(target.anchor()) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : anchor_(other.anchorHandle()) {}

    Ref(const Ref& other) : anchor_(remap(other.anchor_)) {}
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& other) {
        anchor_ = remap(other.anchor_);
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;

    /// The target, or null when missing.
    T* get() const { return detail::resolve<T>(anchor_.lock().get()); }

    bool isMissing() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    void reset() { anchor_.reset(); }

    /// True when both name the same target, or both are missing.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        auto a = anchor_.lock();
        auto b = other.anchorHandle().lock();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return isMissing(); }

    const std::weak_ptr<detail::Anchor>& anchorHandle() const { return anchor_; }

    /// A reference to a component of type T named by a reference to a base type, or a
    /// missing reference when the target is not a T.
    template <class U>
    static Ref cast(const Ref<U>& other) {
        return Ref(dynamic_cast<T*>(other.get()));
    }

private:
    T& checked() const {
        T* t = get();
        if (t == nullptr) {
            throw NullReferenceError(
                std::string("missing reference used: the ") +
                (std::is_base_of_v<Component, T> ? "component" : "scene object") +
                " it named has been destroyed or was never set");
        }
        return *t;
    }

    static std::weak_ptr<detail::Anchor> remap(const std::weak_ptr<detail::Anchor>& from) {
        if (auto* ctx = detail::CloneContext::active()) {
            auto locked = from.lock();
            if (auto to = ctx->find(locked.get())) {
                return to;
            }
        }
        return from;
    }

    std::weak_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
