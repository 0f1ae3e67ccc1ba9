#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Routine };

/// The scheduler's record of one routine. Owned by the scheduler; handles watch it weakly.
struct RoutineState {
    std::coroutine_handle<> coroutine;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;               // for GameSeconds / RealSeconds
    std::int64_t suspendedFrame = 0;  // never resumes in the frame it suspended in
    std::weak_ptr<RoutineState> awaited;
    bool running = false;
    bool finished = false;
    std::exception_ptr error;
};

}  // namespace detail

/// A resumable routine: the return type of a coroutine function that a component starts
/// with `Component::startRoutine`. Inside it, `co_await` one of
///   - `WaitForSeconds{s}`: until at least s seconds of game time have passed (frozen while
///     the time scale is 0); resumes on the first frame whose game time is at or after the
///     end of the wait, and never in the frame that started the wait,
///   - `WaitForSecondsRealtime{s}`: the same in unscaled real time,
///   - `NextFrame{}`: until the next frame,
///   - a `RoutineHandle`: until that routine has ended (at once when it already has),
///   - another `Routine`: starts it as a routine of the same component and waits for its end.
/// An unstarted Routine owns its coroutine and frees it when dropped.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        detail::RoutineState* state = nullptr;
        RoutineScheduler* scheduler = nullptr;
        std::exception_ptr error;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(coroutine_); }

    /// Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> release() { return std::exchange(coroutine_, {}); }

    // Awaiting a Routine inside another starts it on the same component.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : coroutine_(h) {}
    void reset() {
        if (coroutine_) {
            coroutine_.destroy();
            coroutine_ = {};
        }
    }
    std::coroutine_handle<promise_type> coroutine_;
};

/// A weak handle on a started routine. An empty handle means no routine was started
/// (a default handle, or a start that failed). A non-empty handle stays non-empty after its
/// routine has ended; `running()` tells whether it is still going.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}

    bool empty() const { return !assigned_(); }
    explicit operator bool() const { return assigned_(); }
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished;
    }
    bool operator==(const RoutineHandle& other) const {
        return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
    }

    const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> awaiting) const;
    void await_resume() const noexcept {}

private:
    bool assigned_() const {
        // A weak_ptr that was never assigned shares no owner with an empty one.
        return state_.owner_before(std::weak_ptr<detail::RoutineState>{}) ||
               std::weak_ptr<detail::RoutineState>{}.owner_before(state_);
    }
    std::weak_ptr<detail::RoutineState> state_;
};

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
