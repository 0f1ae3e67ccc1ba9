#include "content/Scenes.h"

#include "content/sample/SampleScene.h"

namespace content {

std::vector<std::string> registerScenes(engine::Engine& engine) {
    // The story's own scenes go before the sample once they exist.
    engine.registerScene(SampleSceneName, buildSampleScene);
    return {SampleSceneName};
}

}  // namespace content
