/*
 * Runs queued actions one after another on a dedicated thread. Posting threads, waiters and the
 * loop share the queue and two flags under one mutex; one condition variable wakes the loop, the
 * other announces that it has gone idle.
 */
#include "engine/android/UiThread.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine::android {

UiThread::UiThread() : thread_([this] { loop(); }) {}

// The lock must be released before the join, since the loop needs it to see the stop flag and
// leave.
UiThread::~UiThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void UiThread::post(Runnable runnable) {
    {
        std::lock_guard lock(mutex_);
        // Once stopping has begun, the runnable is silently discarded.
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(runnable));
    }
    wake_.notify_one();
}

bool UiThread::waitUntilIdle(std::chrono::milliseconds timeout) {
    if (isCurrent()) {
        throw std::logic_error("UiThread: waiting for the UI thread on the UI thread itself");
    }
    std::unique_lock lock(mutex_);
    // On a timeout the result is the condition's value at that moment.
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !running_; });
}

std::vector<std::string> UiThread::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void UiThread::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            break;
        }
        Runnable next = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, so a waiter never mistakes an empty queue for idleness while an
        // action runs.
        running_ = true;
        lock.unlock();
        std::optional<std::string> failure;
        try {
            next.run();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        // Dropped before the lock is taken again: what the action captured may post.
        next = Runnable{};
        lock.lock();
        // Stored before running_ is cleared, so whoever sees the thread idle also sees the
        // failure.
        if (failure) {
            failures_.push_back(std::move(*failure));
        }
        running_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace engine::android
