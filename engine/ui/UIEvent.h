#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/ErrorText.h"

namespace engine::ui {

/// Names a listener that code added, for removeListener. 0 names none.
using ListenerId = std::uint64_t;

/// A UI event (a click, a value change) with two listener lists.
///
/// Scene-bound listeners are part of the scene: the scene builder binds them to a target
/// component or object (`bind`). They are copied with their event when a template is copied,
/// and a copy's listener calls the copy of its target when the target lies inside the
/// template. A listener whose target has been destroyed is skipped.
///
/// Code-added listeners (`addListener`, `connect`) belong to the code that added them: they
/// are not copied with the event, and removeAllListeners() clears them (and only them).
///
/// invoke() runs the scene-bound listeners in the order they were bound, then the code-added
/// ones in the order they were added, all inside the call. Adding or removing listeners while
/// the event runs is safe: a listener added meanwhile first runs at the next invoke, one
/// removed meanwhile does not run again. An exception that escapes a listener is logged as an
/// error by the running engine and the next listener runs.
///
/// Main thread only.
template <class... Args>
class UIEvent {
public:
    UIEvent() : lists_(std::make_shared<Lists>()) {}
    UIEvent(const UIEvent& other) : lists_(std::make_shared<Lists>()) { copySceneListeners(other); }
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            auto fresh = std::make_shared<Lists>();
            std::swap(lists_, fresh);
            copySceneListeners(other);
        }
        return *this;
    }
    /// Moving takes both lists along (a moved-from event is empty and usable), so events in a
    /// growing vector keep their code-added listeners.
    UIEvent(UIEvent&& other) noexcept
        : lists_(std::exchange(other.lists_, std::make_shared<Lists>())) {}
    UIEvent& operator=(UIEvent&& other) noexcept {
        if (this != &other) {
            lists_ = std::exchange(other.lists_, std::make_shared<Lists>());
        }
        return *this;
    }

    // Scene-bound listeners --------------------------------------------------------------

    /// Binds `fn` to `target` (a component or a scene object). `fn` is called as
    /// fn(target, args...) or, when it takes no event arguments, as fn(target); a member
    /// function pointer of the target's class serves as well.
    template <class T, class Fn>
    void bind(T& target, Fn fn) {
        Ref<T> ref(target);
        Ref<SceneObject> owner = targetObject(target);
        auto call = [ref, fn](Args... args) {
            if (T* t = ref.get()) {
                if constexpr (std::is_invocable_v<Fn&, T&, Args...>) {
                    std::invoke(fn, *t, args...);
                } else {
                    std::invoke(fn, *t);
                }
            }
        };
        lists_->scene.push_back({owner, std::make_shared<Call>(std::move(call))});
    }
    std::size_t sceneListenerCount() const { return lists_->scene.size(); }
    /// The object of each scene-bound listener's target (missing once destroyed), in order.
    std::vector<SceneObject*> sceneListenerTargets() const {
        std::vector<SceneObject*> out;
        for (const auto& b : lists_->scene) {
            out.push_back(b.target.get());
        }
        return out;
    }

    // Code-added listeners ---------------------------------------------------------------

    /// Adds a listener that stays until removed or cleared. Whatever it captures must outlive
    /// it, or be held through Ref.
    ListenerId addListener(std::function<void(Args...)> fn) {
        const ListenerId id = ++lists_->nextId;
        lists_->code.push_back({id, std::make_shared<Call>(std::move(fn))});
        return id;
    }
    /// Adds a listener that is removed when the returned connection is dropped or
    /// disconnected.
    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        const ListenerId id = addListener(std::move(fn));
        return Connection(lists_, id);
    }
    /// Gives false when no listener has that id (already removed or cleared).
    bool removeListener(ListenerId id) { return lists_->removeCode(id); }
    /// Removes every code-added listener; scene-bound ones stay.
    void removeAllListeners() {
        for (auto& entry : lists_->code) {
            entry.id = 0;
        }
        lists_->compact();
    }
    /// Code-added listeners.
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& e : lists_->code) {
            n += e.id != 0;
        }
        return n;
    }

    // Raising ----------------------------------------------------------------------------

    void invoke(Args... args) {
        auto keep = lists_;
        ++keep->invoking;
        const std::size_t sceneCount = keep->scene.size();
        for (std::size_t i = 0; i < sceneCount && i < keep->scene.size(); ++i) {
            auto call = keep->scene[i].call;
            runGuarded(*call, keep->scene[i].target.get(), args...);
        }
        const std::size_t codeCount = keep->code.size();
        for (std::size_t i = 0; i < codeCount && i < keep->code.size(); ++i) {
            if (keep->code[i].id != 0) {
                auto call = keep->code[i].call;
                runGuarded(*call, nullptr, args...);
            }
        }
        --keep->invoking;
        keep->compact();
    }

private:
    using Call = std::function<void(Args...)>;
    struct Binding {
        Ref<SceneObject> target;
        std::shared_ptr<Call> call;
    };
    struct Listener {
        ListenerId id;
        std::shared_ptr<Call> call;
    };
    struct Lists final : engine::detail::SignalSlots {
        std::vector<Binding> scene;
        std::vector<Listener> code;
        ListenerId nextId = 0;
        int invoking = 0;

        void disconnect(std::uint64_t id) override { removeCode(id); }
        bool removeCode(ListenerId id) {
            bool found = false;
            for (auto& e : code) {
                if (id != 0 && e.id == id) {
                    e.id = 0;
                    found = true;
                }
            }
            compact();
            return found;
        }
        void compact() {
            if (invoking == 0) {
                std::erase_if(code, [](const Listener& e) { return e.id == 0; });
            }
        }
    };

    template <class T>
    static Ref<SceneObject> targetObject(T& target) {
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            return Ref<SceneObject>(target);
        } else {
            return Ref<SceneObject>(&target.object());
        }
    }

    static void runGuarded(const Call& call, const SceneObject* target, Args&... args) {
        try {
            call(args...);
        } catch (...) {
            detail::reportListenerError(std::current_exception(), target);
        }
    }

    /// Copies every binding, function included: the copied function copies the Ref it holds,
    /// which is what re-points it into a template's copy.
    void copySceneListeners(const UIEvent& other) {
        for (const auto& b : other.lists_->scene) {
            lists_->scene.push_back({b.target, std::make_shared<Call>(*b.call)});
        }
    }

    std::shared_ptr<Lists> lists_;
};

}  // namespace engine::ui
