#pragma once

#include "engine/core/Engine.h"

namespace content {

/// The name the sample scene is registered under.
inline constexpr const char* SampleSceneName = "Sample";

/// A small phone-like screen that shows the player works: a coloured background, a header
/// label and a few buttons that change something visible when clicked.
void buildSampleScene(engine::Engine& engine);

}  // namespace content
