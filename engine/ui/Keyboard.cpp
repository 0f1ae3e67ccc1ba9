/*
 * Queues the host's key changes and, in `beginFrame`, replays them in order onto the held keys, so
 * that only real changes of state count as presses or releases.
 */
#include "engine/ui/Keyboard.h"

#include "engine/core/Engine.h"

namespace engine::ui {

Keyboard::Keyboard(Engine& engine) {
    inputPhase_ = engine.onPhase(FramePhase::Input, [this] { beginFrame(); });
}

Keyboard& Keyboard::of(Engine& engine) {
    return engine.service<Keyboard>();
}

void Keyboard::keyDown(Key key) {
    queue_.emplace_back(key, true);
}

void Keyboard::keyUp(Key key) {
    queue_.emplace_back(key, false);
}

void Keyboard::beginFrame() {
    pressed_.clear();
    released_.clear();
    for (const auto& [key, down] : queue_) {
        if (down) {
            // A repeated down inserts nothing: down, down, up gives one press and one release.
            if (down_.insert(key).second) {
                pressed_.insert(key);
            }
        } else if (down_.erase(key) > 0) {
            released_.insert(key);
        }
    }
    queue_.clear();
}

}  // namespace engine::ui
