#pragma once

#include <functional>

#include "engine/core/Clock.h"

namespace player {

/// Holds frames to a frame-rate cap by sleeping out the rest of each frame's slot.
///
/// Frame slots follow each other at 1 / fps seconds of real time, so a frame that was quick
/// does not shorten the next slot and a small sleep overshoot does not add up. A frame that
/// ran late by more than a whole slot starts the count afresh: the pacer never hurries later
/// frames to catch up.
class FramePacer {
public:
    /// Sleeps for the given seconds of real time (> 0).
    using Sleep = std::function<void(double seconds)>;

    /// `clock` must outlive the pacer. Without a sleep function the thread sleeps.
    explicit FramePacer(const engine::Clock& clock, Sleep sleep = {});

    /// Frames per second; 0 or less removes the cap. The next slot starts at the next wait.
    void setFrameRate(int fps);
    int frameRate() const { return fps_; }

    /// Called once after each frame: waits until the next slot begins (at once without a cap).
    void wait();

private:
    const engine::Clock& clock_;
    Sleep sleep_;
    int fps_ = 0;
    double next_ = -1.0;  // start of the next slot; < 0: not yet known
};

}  // namespace player
