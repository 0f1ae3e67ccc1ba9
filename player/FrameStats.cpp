/*
 * Accumulates frame times so that the first frame enters the count but not the total, the mean or
 * the maximum.
 */
#include "player/FrameStats.h"

#include <algorithm>

#include <fmt/core.h>

namespace player {

void FrameStats::addFrame(double ms) {
    ++frames;
    if (frames == 1) {
        return;  // the first frame also makes every texture; firstFrameMs covers it
    }
    totalFrameMs += ms;
    slowestFrameMs = std::max(slowestFrameMs, ms);
}

double FrameStats::meanFrameMs() const {
    // The total holds one frame less than the count, and the guard avoids dividing by zero after a
    // single frame.
    return frames > 1 ? totalFrameMs / (frames - 1) : 0.0;
}

std::string FrameStats::summary() const {
    return fmt::format(
        "first frame shown after {:.1f} ms; {} more frames, {:.2f} ms each on average, slowest "
        "{:.2f} ms",
        firstFrameMs, std::max(0, frames - 1), meanFrameMs(), slowestFrameMs);
}

}  // namespace player
