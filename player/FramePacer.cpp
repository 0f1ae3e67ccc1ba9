/*
 * Paces frames against a deadline on the clock's time line: wait() sleeps until next_, then moves
 * it on by one period.
 */
#include "player/FramePacer.h"

#include <chrono>
#include <thread>

namespace player {

FramePacer::FramePacer(const engine::Clock& clock, Sleep sleep)
    : clock_(clock), sleep_(std::move(sleep)) {
    if (!sleep_) {
        sleep_ = [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
    }
}

void FramePacer::setFrameRate(int fps) {
    fps_ = fps > 0 ? fps : 0;
    next_ = -1.0;
}

void FramePacer::wait() {
    if (fps_ <= 0) {
        return;
    }
    const double period = 1.0 / fps_;
    const double now = clock_.now();
    // At 50 fps a slot is 0.02 s: with next_ at 1.00, arriving at 1.01 sleeps 0.01 s, while
    // arriving at 1.03 restarts the count with next_ at 1.05.
    if (next_ < 0.0 || now > next_ + period) {
        next_ = now + period;
        return;
    }
    if (now < next_) {
        sleep_(next_ - now);
    }
    next_ += period;
}

}  // namespace player
