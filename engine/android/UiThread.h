#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidValue.h"

namespace engine::android {

/// The stand-in for Android's UI thread: a thread of its own that runs posted runnables one
/// at a time, in posting order. A runnable that throws is recorded (failures()) and the next
/// one runs. Runnables may post further runnables.
class UiThread {
public:
    /// Starts the thread.
    UiThread();
    /// Lets a runnable in progress finish, drops those still waiting, and joins the thread.
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    /// Queues `runnable`; returns at once. Safe from any thread.
    void post(Runnable runnable);
    /// Blocks until nothing is queued or running, or `timeout` has passed; returns whether it
    /// became idle. Throws std::logic_error when called on the UI thread itself, which could
    /// never become idle while it waits.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    /// True when called from this thread.
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    /// Messages of the runnables that threw, oldest first.
    std::vector<std::string> failures() const;

private:
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Runnable> queue_;
    std::vector<std::string> failures_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine::android
