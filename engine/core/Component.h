#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class SceneObject;
class Log;

/// The base of every behaviour attached to a scene object.
///
/// Hook order for one component (each hook runs on the main thread):
///   1. onCreate   once, when its object is first active in the hierarchy (deferred while
///                 the object is inactive; runs even when the component is disabled).
///   2. onEnable   every time it becomes enabled while its object is active in the
///                 hierarchy; the first time right after onCreate.
///   3. onStart    once, at the start phase of the first frame after its first onEnable
///                 (so listeners added in onStart miss the first onEnable).
///   4. onUpdate   every frame while enabled and active, once started.
///   5. onDisable  every time it stops being enabled and active (deactivation of its object
///                 or a parent, disabling, destruction).
///   6. onDestroy  once, when it is freed at the end of the frame of its destruction, if
///                 onCreate ran.
/// Besides: onFocus(bool), onPause(bool) and onQuit() reach every enabled component of an
/// active object; onChildrenChanged() runs when a child is added to or removed from its
/// object. When a scene loads, every component of it runs onCreate and onEnable before any
/// of them runs onStart. Activating an object runs the onCreate and onEnable hooks of its
/// whole subtree inside the activating call, parents before children.
///
/// An exception that escapes a hook is caught by the engine and logged as an error with the
/// component as context; the frame goes on.
///
/// Components are copied when their object is copied from a template: each concrete type
/// implements `clone()` as a copy (the PHONESTORY_COMPONENT macro does so). The copy is the
/// compiler's: it copies every field, and references to objects and components inside the
/// template are re-pointed into the copy. A member that a copy must make for itself (a
/// listener connection, a handle, a cache) is a NotCopied member, so no component needs a
/// copy constructor of its own.
class Component {
public:
    Component();
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual std::unique_ptr<Component> clone() const = 0;
    /// The class name, for log lines.
    virtual std::string_view typeName() const = 0;

    /// True once the component is attached to an object.
    bool attached() const { return owner_ != nullptr; }
    /// The object this component is attached to; throws NullReferenceError before.
    SceneObject& object() const;
    Engine& engine() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this component alone; runs onEnable/onDisable at once when that
    /// changes whether it is enabled and active. Does not stop its routines.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    bool created() const { return created_; }
    bool started() const { return started_; }

    /// Marks this component for destruction at the end of the frame.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    /// Starts a routine owned by this component; its first step runs inside this call.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    /// Calls `fn` after `delaySeconds` of game time under `name`, until cancelled.
    void invoke(std::string name, double delaySeconds, std::function<void()> fn);
    void cancelInvoke(std::string_view name = {});
    bool isInvoking(std::string_view name) const;

    /// "TypeName on 'Parent/Child'", for log context.
    std::string describe() const;

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

    // Lifecycle hooks. Public so the engine's hook runner can call them; never call them
    // from game code.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onFocus(bool /*focused*/) {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}
    virtual void onChildrenChanged() {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    std::shared_ptr<detail::Anchor> anchor_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not since
    bool destroyRequested_ = false;
    bool freed_ = false;
    std::size_t registryIndex_ = 0;  // position in the engine's attach-order list
};

}  // namespace engine

/// Declares the copy and the type name of a concrete component class.
#define PHONESTORY_COMPONENT(Type)                                \
public:                                                           \
    std::unique_ptr<::engine::Component> clone() const override { \
        return std::make_unique<Type>(*this);                     \
    }                                                             \
    std::string_view typeName() const override {                  \
        return #Type;                                             \
    }                                                             \
                                                                  \
private:
