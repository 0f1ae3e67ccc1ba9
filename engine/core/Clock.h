#pragma once

namespace engine {

/// A monotonic source of real time in seconds. The engine reads it once per frame; the
/// player uses SystemClock, tests a ManualClock they advance themselves.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary fixed start; never goes backwards.
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double now() const override;

private:
    long long start_;
};

class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    /// Moves time forward by `seconds` (negative values are ignored).
    void advance(double seconds) {
        if (seconds > 0) {
            now_ += seconds;
        }
    }

private:
    double now_ = 0.0;
};

}  // namespace engine
