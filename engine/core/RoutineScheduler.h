#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Engine;

/// Runs the routines and named timed calls of every component. Owned by the Engine; game
/// code reaches it through Component::startRoutine, stopRoutine, invoke and cancelInvoke.
///
/// Routine states: a started routine is *running* from its start until it returns, throws,
/// or is stopped. It is stopped by `stop` (its handle), `stopAll` (its component), when its
/// component's object becomes inactive in the hierarchy, and when its component is freed.
/// A routine stopped from inside itself runs on until its next `co_await` and never
/// resumes. An exception that escapes a step is logged as an error with the component as
/// context and ends the routine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine's first step now. Starts nothing, logs an error and returns an empty
    /// handle when the owner's object is not active in the hierarchy.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const RoutineHandle& handle);
    void stopAll(const Component& owner);

    /// Calls `fn` once after `delaySeconds` of game time, under `name`.
    void invoke(Component& owner, std::string name, double delaySeconds, std::function<void()> fn);
    /// Cancels the owner's pending calls of that name; every pending call when `name` is empty.
    void cancelInvoke(const Component& owner, std::string_view name);
    bool isInvoking(const Component& owner, std::string_view name) const;

    /// Forgets every routine and timed call of a component that is about to be freed.
    void dropOwner(const Component& owner);

    /// The routine phase of a frame: resumes the routines whose waits are over, in the order
    /// they were started, then runs the timed calls that are due.
    void tick();

    std::size_t routineCount() const;

    // Used by the awaitables in Routine.h.
    void suspend(detail::RoutineState& state, detail::WaitKind kind, double seconds);
    void suspendOn(detail::RoutineState& state, std::weak_ptr<detail::RoutineState> awaited);
    RoutineHandle startNested(detail::RoutineState& parent, Routine routine);

private:
    struct TimedCall {
        Component* owner;
        std::string name;
        double at;
        std::int64_t frame;
        std::function<void()> fn;
        bool cancelled = false;
    };

    bool ready(const detail::RoutineState& s) const;
    void resume(detail::RoutineState& s);
    void finish(detail::RoutineState& s);
    void logError(Component* owner, std::string_view what, std::exception_ptr error);

    Engine& engine_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::vector<TimedCall> calls_;
    bool ticking_ = false;
};

}  // namespace engine
