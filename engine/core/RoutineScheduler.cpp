/*
 * Keeps started coroutines and delayed calls in two vectors and drives both from tick(). start()
 * runs a routine's first step at once; at a wait, the awaitable calls suspend() or suspendOn() to
 * write the condition into the routine's state, and later ticks test it with ready() before
 * calling resume(). Because running code may start, stop or cancel other entries, tick() walks by
 * index and erases only after each walk.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Game and real times are sums of frame deltas; allow for their rounding.
constexpr double kTimeEpsilon = 1e-9;


using Promise = Routine::promise_type;
// RoutineState keeps a type-erased handle; rebuilding the typed one is valid because start()
// stores only Routine coroutines. The frame must still exist.
Promise& promiseOf(detail::RoutineState& s) {
    return std::coroutine_handle<Promise>::from_address(s.coroutine.address()).promise();
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) {
        if (s->coroutine) {
            s->coroutine.destroy();
            s->coroutine = {};
        }
        s->finished = true;
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    if (!owner.object().activeInHierarchy()) {
        engine_.log().error(
            fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                        owner.object().name()),
            owner.describe());
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    auto h = routine.release();
    // Both pointers must be set before the first resume, since the awaitables dereference them.
    // The raw state pointer holds because tick() erases a state only once its coroutine is gone.
    h.promise().state = state.get();
    h.promise().scheduler = this;
    state->coroutine = h;
    state->owner = &owner;
    routines_.push_back(state);
    RoutineHandle handle(state);
    resume(*state);
    return handle;
}

RoutineHandle RoutineScheduler::startNested(detail::RoutineState& parent, Routine routine) {
    return start(*parent.owner, std::move(routine));
}

// A frame can't be destroyed while its own code is executing, so a running routine is only marked
// here and resume() calls finish() again after the step to free it.
void RoutineScheduler::finish(detail::RoutineState& s) {
    s.finished = true;
    if (!s.running && s.coroutine) {
        s.coroutine.destroy();
        s.coroutine = {};
    }
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (auto s = handle.state().lock()) {
        finish(*s);
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto& s = *routines_[i];
        if (s.owner == &owner && !s.finished) {
            finish(s);
        }
    }
}

// Owners are cleared after stopAll(), which finds routines by owner. Calls are marked rather than
// erased because tick() may be walking them.
void RoutineScheduler::dropOwner(const Component& owner) {
    stopAll(owner);
    for (auto& c : calls_) {
        if (c.owner == &owner) {
            c.cancelled = true;
        }
    }
    for (auto& s : routines_) {
        if (s->owner == &owner) {
            s->owner = nullptr;
        }
    }
}

void RoutineScheduler::resume(detail::RoutineState& s) {
    Component* owner = s.owner;
    s.wait = detail::WaitKind::None;
    s.running = true;
    s.coroutine.resume();
    s.running = false;
    auto& promise = promiseOf(s);
    if (promise.error) {
        logError(owner, "routine", promise.error);
        promise.error = nullptr;
        finish(s);
    } else if (s.coroutine.done()) {
        finish(s);
    } else if (s.finished) {
        // Stopped from inside its own step: free it now that it has suspended.
        finish(s);
    }
}

bool RoutineScheduler::ready(const detail::RoutineState& s) const {
    const Time& t = engine_.time();
    if (t.frameCount <= s.suspendedFrame) {
        return false;
    }
    switch (s.wait) {
        case detail::WaitKind::GameSeconds:
            // Ten added steps of 0.1 give 0.9999999999999999, so without the epsilon a wait until
            // 1.0 would last an extra frame.
            return t.time + kTimeEpsilon >= s.until;
        case detail::WaitKind::RealSeconds:
            return t.unscaledTime + kTimeEpsilon >= s.until;
        case detail::WaitKind::Routine: {
            auto awaited = s.awaited.lock();
            // A nested routine sits after its parent in routines_, so if it ends during the pass
            // of frame 8, the parent has already been passed and resumes in frame 9.
            return !awaited || awaited->finished;
        }
        case detail::WaitKind::NextFrame:
        case detail::WaitKind::None:
            return true;
    }
    return true;
}

void RoutineScheduler::tick() {
    ticking_ = true;
    // Routines started during the pass are appended and, having just suspended, wait for
    // a later frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // Copied, since a step that starts a routine can reallocate routines_.
        auto s = routines_[i];
        if (!s->finished && s->coroutine && ready(*s)) {
            resume(*s);
        }
    }
    std::erase_if(routines_, [](const auto& s) { return s->finished && !s->coroutine; });

    const Time& t = engine_.time();
    // Due calls run in the order they were added, not by due time: if delays of 0.5 and 0.2 both
    // fall due in one frame, the 0.5 call goes first when it was added first.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled || t.frameCount <= calls_[i].frame ||
            t.time + kTimeEpsilon < calls_[i].at) {
            continue;
        }
        // Marked before it runs, so isInvoking() no longer reports it. The function is moved out
        // because it may call invoke() and reallocate calls_.
        calls_[i].cancelled = true;
        auto fn = std::move(calls_[i].fn);
        Component* owner = calls_[i].owner;
        try {
            fn();
        } catch (...) {
            logError(owner, "timed call", std::current_exception());
        }
    }
    std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled; });
    ticking_ = false;
}

// Records the wait without blocking: at time 2.0, waiting 1.5 game seconds sets until to 3.5. Zero
// or negative seconds still wait for the next frame, because ready() checks suspendedFrame first.
void RoutineScheduler::suspend(detail::RoutineState& s, detail::WaitKind kind, double seconds) {
    const Time& t = engine_.time();
    s.wait = kind;
    s.suspendedFrame = t.frameCount;
    if (kind == detail::WaitKind::GameSeconds) {
        s.until = t.time + seconds;
    } else if (kind == detail::WaitKind::RealSeconds) {
        s.until = t.unscaledTime + seconds;
    }
}

void RoutineScheduler::suspendOn(detail::RoutineState& s,
                                 std::weak_ptr<detail::RoutineState> awaited) {
    s.wait = detail::WaitKind::Routine;
    s.suspendedFrame = engine_.time().frameCount;
    s.awaited = std::move(awaited);
}

void RoutineScheduler::invoke(Component& owner, std::string name, double delaySeconds,
                              std::function<void()> fn) {
    const Time& t = engine_.time();
    // A negative delay counts as zero, and the stored frame number keeps even a zero delay from
    // firing before the next frame.
    calls_.push_back({&owner, std::move(name), t.time + std::max(0.0, delaySeconds), t.frameCount,
                      std::move(fn)});
}

void RoutineScheduler::cancelInvoke(const Component& owner, std::string_view name) {
    for (auto& c : calls_) {
        if (c.owner == &owner && (name.empty() || c.name == name)) {
            c.cancelled = true;
        }
    }
    // Entries cancelled from inside tick() stay until its own sweep, so its index into calls_
    // remains valid.
    if (!ticking_) {
        std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled; });
    }
}

bool RoutineScheduler::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const TimedCall& c) {
        return !c.cancelled && c.owner == &owner && (name.empty() || c.name == name);
    });
}

std::size_t RoutineScheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::logError(Component* owner, std::string_view what, std::exception_ptr error) {
    const std::string context = owner != nullptr ? owner->describe() : std::string();
    engine_.log().error(fmt::format("{} in {}: {}", describeError(error), what, context), context);
}

}  // namespace engine
