/*
 * Adds up frame times during a session and puts them into one line of text. Frames go through
 * addFrame() as they end; finish() then reads the process totals, and has to run before summary()
 * for the session, CPU and memory figures to be filled in.
 */
#include "player/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <ctime>

#include <fmt/core.h>

namespace player {

// This clock stands still while the thread sleeps or waits, so the difference of two readings is
// work done.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void FrameStats::addFrame(double ms, double cpuMs, bool drew) {
    ++frames;
    if (frames == 1) {
        return;  // the first frame also makes every texture; firstFrameMs covers it
    }
    if (drew) {
        ++drawnFrames;
        drawnMs += ms;
        slowestFrameMs = std::max(slowestFrameMs, ms);
    } else {
        ++unchangedFrames;
        unchangedCpuMs += cpuMs;
    }
}

void FrameStats::finish(double sessionMs) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    sessionSeconds = sessionMs / 1000.0;
    // User and kernel time of all threads together, so the share of a core in summary() can pass
    // 100 %: 3 s of CPU in a 2 s session gives 150 %.
    cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    peakMemoryMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts KiB
}

std::string FrameStats::summary() const {
    // Gives 0 when no frame of a kind was counted, instead of dividing by zero.
    auto mean = [](double total, int count) { return count > 0 ? total / count : 0.0; };
    std::string line = fmt::format(
        "first frame shown after {:.1f} ms; {} more frames: {} with nothing changed ({:.3f} ms "
        "of CPU each), {} drawn ({:.2f} ms each, slowest {:.2f} ms); {:.1f} % of a core over "
        "{:.1f} s; peak memory {:.1f} MiB",
        firstFrameMs, std::max(0, frames - 1), unchangedFrames,
        mean(unchangedCpuMs, unchangedFrames), drawnFrames, mean(drawnMs, drawnFrames),
        slowestFrameMs, sessionSeconds > 0.0 ? 100.0 * cpuSeconds / sessionSeconds : 0.0,
        sessionSeconds, peakMemoryMiB);
    if (quitMs >= 0.0) {
        line += fmt::format("; quit frame {:.2f} ms, save {:.2f} ms", quitMs, saveMs);
    }
    return line;
}

}  // namespace player
