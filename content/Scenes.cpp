/*
 * Registers the Marrowgate resources and both scene builders with an engine, then returns the
 * names, Marrowgate first; nothing is built here.
 */
#include "content/Scenes.h"

#include "content/marrowgate/MarrowgateScene.h"
#include "content/sample/SampleScene.h"

namespace content {

std::vector<std::string> registerScenes(engine::Engine& engine) {
    registerMarrowgateResources(engine);
    engine.registerScene(MarrowgateSceneName, buildMarrowgateScene);
    engine.registerScene(SampleSceneName, buildSampleScene);
    return {MarrowgateSceneName, SampleSceneName};
}

}  // namespace content
