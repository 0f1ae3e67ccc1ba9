#include "content/sample/SampleScene.h"

namespace content {

void buildSampleScene(engine::Engine& engine) {
    engine.createObject("Sample");
}

}  // namespace content
