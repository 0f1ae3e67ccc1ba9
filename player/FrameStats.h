#pragma once

#include <string>

namespace player {

/// The figures of a session, in milliseconds of real time unless said otherwise: the same
/// figures bench/player.cpp measures against its yardstick.
struct FrameStats {
    /// From the process's start (main) to the first frame on the screen; < 0 until then.
    double firstFrameMs = -1.0;
    /// Frames run, the first included.
    int frames = 0;
    /// Frames after the first in which nothing changed (nothing drawn or shown), and the
    /// main thread's CPU time they took.
    int unchangedFrames = 0;
    double unchangedCpuMs = 0.0;
    /// Frames after the first that drew, their time (events, engine frame, drawing, present;
    /// without the frame-rate cap's sleep) and the slowest of them.
    int drawnFrames = 0;
    double drawnMs = 0.0;
    double slowestFrameMs = 0.0;
    /// The quit frame, from the frame's start to the end of the player's shutdown, less the
    /// store's save, which is `saveMs`; < 0 until the player quit.
    double quitMs = -1.0;
    double saveMs = 0.0;
    /// The whole session (process start to now) and the CPU time of every thread in it, in
    /// seconds; the peak of the process's resident memory, in MiB. Set by finish().
    double sessionSeconds = 0.0;
    double cpuSeconds = 0.0;
    double peakMemoryMiB = 0.0;

    /// Counts a frame after the first: `ms` of real time, `cpuMs` of the main thread's CPU,
    /// `drew` whether anything was drawn.
    void addFrame(double ms, double cpuMs, bool drew);
    /// Reads the process's CPU time and peak memory now; `sessionMs` since the process began.
    void finish(double sessionMs);

    /// The figures in one line: "first frame shown after 41.3 ms; 119 more frames: 100 with
    /// nothing changed (0.015 ms of CPU each), 19 drawn (0.84 ms each, slowest 2.10 ms);
    /// 1.1 % of a core over 10.0 s; peak memory 31.2 MiB; quit frame 0.40 ms, save 3.10 ms".
    std::string summary() const;
};

/// CPU time the calling thread has used, in milliseconds.
double threadCpuMs();

}  // namespace player
