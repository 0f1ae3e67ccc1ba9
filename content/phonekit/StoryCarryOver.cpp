/*
 * Hands the story's state over in two halves: carry() stores it with the old scene's name on a
 * kept object, and onUpdate() waits for another scene name, then for a deadline.
 */
#include "content/phonekit/StoryCarryOver.h"

#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/SaveSystem.h"

namespace content {

void StoryCarryOver::carry(engine::Engine& engine) {
    if (!engine::DialogueManager::hasInstance() || !engine::SaveSystem::hasInstance()) {
        return;
    }
    auto& object = engine.createObject("Story Carry-Over");
    object.keepAcrossLoads();
    auto& carrier = object.addComponent<StoryCarryOver>();
    carrier.data_ = engine::SaveSystem::instance().gameData();
    carrier.fromScene_ = engine.activeScene().name();
}

void StoryCarryOver::onUpdate() {
    const double now = engine().time().time;
    if (applyAt_ < 0.0) {
        if (engine().activeScene().name() != fromScene_) {
            // If the new scene is first seen at 12.0 s, the data is applied on the first update
            // from 12.5 s on.
            applyAt_ = now + applyAfterSeconds;
        }
        return;
    }
    if (now < applyAt_) {
        return;
    }
    if (engine::DialogueManager::hasInstance() && !data_.empty()) {
        engine::SaveSystem::instance().applyGameData(data_, "the scene before");
    }
    object().destroy();
    applyAt_ = -1.0;
    data_.clear();
}

}  // namespace content
