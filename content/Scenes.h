#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace content {

/// Registers every scene of the game with `engine` and gives their names in the order they
/// were registered; the first is the one a player starts with unless told otherwise.
std::vector<std::string> registerScenes(engine::Engine& engine);

}  // namespace content
