/*
 * These hooks suspend a coroutine by recording, through the scheduler and state that start()
 * stored in its promise, what it waits for; a later tick resumes it.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {

using Handle = std::coroutine_handle<Routine::promise_type>;

bool Routine::await_suspend(Handle awaiting) {
    auto& p = awaiting.promise();
    // The nested routine runs its first step inside this call, so one that never waits costs the
    // outer routine no frame. Moving *this leaves this Routine empty, so the coroutine has one
    // owner.
    RoutineHandle inner = p.scheduler->startNested(*p.state, std::move(*this));
    if (!inner.running()) {
        return false;  // ended in its first step (or could not start): go straight on
    }
    p.scheduler->suspendOn(*p.state, inner.state());
    return true;
}

void RoutineHandle::await_suspend(Handle awaiting) const {
    auto& p = awaiting.promise();
    p.scheduler->suspendOn(*p.state, state_);
}

void WaitForSeconds::await_suspend(Handle h) const {
    auto& p = h.promise();
    p.scheduler->suspend(*p.state, detail::WaitKind::GameSeconds, seconds);
}

void WaitForSecondsRealtime::await_suspend(Handle h) const {
    auto& p = h.promise();
    p.scheduler->suspend(*p.state, detail::WaitKind::RealSeconds, seconds);
}

void NextFrame::await_suspend(Handle h) const {
    auto& p = h.promise();
    p.scheduler->suspend(*p.state, detail::WaitKind::NextFrame, 0.0);
}

}  // namespace engine
