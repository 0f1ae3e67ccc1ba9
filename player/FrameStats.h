#pragma once

#include <string>

namespace player {

/// Start-up and frame times of a run, in milliseconds of real time.
struct FrameStats {
    /// From the process's start (main) to the first frame on the screen; < 0 until then.
    double firstFrameMs = -1.0;
    /// Frames shown.
    int frames = 0;
    /// Work per frame after the first (events, engine frame, drawing, present), without the
    /// sleep of the frame-rate cap.
    double totalFrameMs = 0.0;
    double slowestFrameMs = 0.0;

    void addFrame(double ms);
    double meanFrameMs() const;
    /// "first frame shown after 41.3 ms; 119 more frames, 0.84 ms each on average, slowest 2.10 ms"
    std::string summary() const;
};

}  // namespace player
