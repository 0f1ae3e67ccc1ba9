#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace content {

/// The first story scene's name, as its scene file (content/story/marrowgate.scene.json)
/// gives it.
inline constexpr const char* MarrowgateSceneName = "Marrowgate Scene";

/// Registers every scene of the game with `engine` and gives their names in the order they
/// were registered: the story scenes found as data (SceneCatalog), the first of the story
/// first, then the sample scene. The first is the one a player starts with unless told
/// otherwise. Call once per engine run.
std::vector<std::string> registerScenes(engine::Engine& engine);

}  // namespace content
