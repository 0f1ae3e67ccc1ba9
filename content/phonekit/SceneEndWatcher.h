#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace content {

/// Ends a story scene: checks the scene file's end test (a boolean story variable or a story
/// condition) every `checkSeconds` of game time and, the first time it holds, shows the end
/// card. The card's button calls `continueStory`, which loads the next scene by name; after
/// the last scene there is none and the card only closes.
class SceneEndWatcher : public engine::Component {
    PHONESTORY_COMPONENT(SceneEndWatcher)
public:
    std::string variable;
    std::string condition;
    /// The next scene's name; empty after the last scene.
    std::string nextScene;
    engine::Ref<engine::SceneObject> endCard;
    float checkSeconds = 0.5f;

    /// True when the end test holds now.
    bool ended() const;
    /// Loads the next scene, or closes the card after the last one.
    void continueStory();

    void onUpdate() override;

private:
    double nextCheck_ = 0.0;
    bool shown_ = false;
};

}  // namespace content
