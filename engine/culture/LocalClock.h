#pragma once

#include "engine/culture/DateTime.h"

namespace engine {

/// The local wall-clock date and time: what the phone's clock shows. Unlike engine::Clock it
/// can jump (time zone changes, the user setting the clock). The engine owns one; the player
/// uses SystemLocalClock, tests a ManualLocalClock.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    /// The local date and time now, to the millisecond.
    virtual DateTime now() const = 0;
};

/// The operating system's clock in the process's time zone (TZ and the system setting).
class SystemLocalClock final : public LocalClock {
public:
    DateTime now() const override;
};

/// A clock that stands still until a test sets or advances it.
class ManualLocalClock final : public LocalClock {
public:
    /// Starts at `start` (default 2025-01-01 12:00:00, an ordinary day).
    explicit ManualLocalClock(DateTime start = DateTime(2025, 1, 1, 12)) : now_(start) {}

    DateTime now() const override { return now_; }
    void set(DateTime value) { now_ = value; }
    /// Moves the clock by `amount` (negative goes back), within DateTime's range.
    void advance(DateTime::Milliseconds amount) { now_ = now_ + amount; }

private:
    DateTime now_;
};

}  // namespace engine
