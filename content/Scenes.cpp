/*
 * Registers the scenes of the story directory and then the sample scene with an engine, returning
 * their names with the sample last.
 */
#include "content/Scenes.h"

#include "content/phonekit/SceneCatalog.h"
#include "content/sample/SampleScene.h"

namespace content {

std::vector<std::string> registerScenes(engine::Engine& engine) {
    std::vector<std::string> names =
        SceneCatalog::registerScenes(engine, SceneCatalog::storyDirectory());
    engine.registerScene(SampleSceneName, buildSampleScene);
    names.push_back(SampleSceneName);
    return names;
}

}  // namespace content
