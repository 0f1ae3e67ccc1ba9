#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace content {

/// The story scenes the game finds as data: every "<id>.scene.json" in content/story/ (under
/// PHONESTORY_SOURCE_DIR, else the tree the program was built from), each registered with the
/// engine under its scene name and built by the phone kit. Adding a scene is adding its files.
class SceneCatalog {
public:
    /// content/story.
    static std::filesystem::path storyDirectory();

    /// Reads every scene file of `directory`, registers its pictures and its scene, and gives
    /// the scene names with the first of the story first: the scene that no other names as
    /// next, then each next in turn, then any others by file name. A file with errors is
    /// registered too (under its "scene" name when that can be read, else its file name) and
    /// shows its errors on the phone. Call once per engine run.
    static std::vector<std::string> registerScenes(engine::Engine& engine,
                                                   const std::filesystem::path& directory);
};

}  // namespace content
