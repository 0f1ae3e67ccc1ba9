#pragma once

#include <cstdint>

namespace engine {

/// The engine's clocks, read-only for components; the engine renews them at the start of
/// every frame. All values are seconds.
struct Time {
    /// Game time since the engine started: the sum of the scaled frame deltas. Stands still
    /// while `timeScale` is 0.
    double time = 0.0;
    /// Real time since the engine started, not scaled, as of this frame's start.
    double unscaledTime = 0.0;
    /// Scaled length of this frame (game time).
    double deltaTime = 0.0;
    /// Real length of this frame.
    double unscaledDeltaTime = 0.0;
    /// Factor from real to game time; 0 pauses game time. Never negative.
    double timeScale = 1.0;
    /// Upper bound of one frame's real delta, 0 for none. The player sets one so that a
    /// long stall does not jump game time ahead.
    double maximumDeltaTime = 0.0;
    /// Frames begun since the engine started; the first frame is 1.
    std::int64_t frameCount = 0;
};

}  // namespace engine
