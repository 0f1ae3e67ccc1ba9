/*
 * Polls the scene's end test on game time and shows the end card once; moving on waits for
 * continueStory, which hides the card, hands the choices over and only then loads the next scene.
 */
#include "content/phonekit/SceneEndWatcher.h"

#include "content/phonekit/StoryCarryOver.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/ScriptRunner.h"
#include "engine/dialogue/VariableTable.h"

namespace content {

bool SceneEndWatcher::ended() const {
    if (!engine::DialogueManager::hasInstance()) {
        return false;
    }
    auto& runtime = engine::DialogueManager::instance();
    // A variable takes precedence over a condition; with neither set the scene does not end.
    if (!variable.empty()) {
        return runtime.variables().getBoolean(variable);
    }
    return !condition.empty() && runtime.scripts().evaluateCondition(condition, "scene end");
}

void SceneEndWatcher::continueStory() {
    if (endCard) {
        endCard->setActive(false);
    }
    if (!nextScene.empty()) {
        log().info("[SceneEnd] On to '" + nextScene + "'", describe());
        // The next scene goes on with the choices made so far.
        StoryCarryOver::carry(engine());
        engine().loadScene(nextScene);
    }
}

void SceneEndWatcher::onUpdate() {
    if (shown_ || engine().time().time < nextCheck_) {
        return;
    }
    // Counted from this check: one made at 10.2 with 0.5 seconds puts the next at 10.7 or later.
    nextCheck_ = engine().time().time + checkSeconds;
    if (ended()) {
        shown_ = true;
        if (endCard) {
            endCard->setActive(true);
        }
    }
}

}  // namespace content
