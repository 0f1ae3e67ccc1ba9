#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Color.h"

namespace content {

/// The name the sample scene is registered under.
inline constexpr const char* SampleSceneName = "Sample";

/// The sample scene's colours, for tests that look at its pixels.
struct SampleColours {
    static constexpr engine::ui::Color background{0.12f, 0.14f, 0.18f, 1.0f};
    static constexpr engine::ui::Color statusBar{0.05f, 0.06f, 0.08f, 1.0f};
    static constexpr engine::ui::Color header{0.23f, 0.42f, 0.68f, 1.0f};
    static constexpr engine::ui::Color swatch{0.85f, 0.85f, 0.85f, 1.0f};
};

/// A small phone-like screen that shows the player works, laid out for 540 × 960 canvas units
/// (the canvas scaler keeps it on other screens):
///
/// - a background over the whole screen, a 36-unit status bar at the top and under it a
///   110-unit header with the title "Sample";
/// - a 300 × 300 swatch centred 90 units above the screen's centre, and under it the tap
///   counter "Taps: N";
/// - three 150 × 72 buttons "Red", "Green" and "Blue", centred 250 units below the screen's
///   centre at -170, 0 and 170 units across, that paint the swatch (SampleController);
/// - a rich-text hint at the bottom.
void buildSampleScene(engine::Engine& engine);

}  // namespace content
