#pragma once

#include <string>

#include "engine/core/Component.h"

namespace content {

/// Takes the story's state along when a scene ends and the next one loads: every story
/// variable (the choices, the chapter, the chats' records) as the save system would save it.
///
/// carry() keeps that game data on an object of its own that survives the scene load. Once
/// the next scene has run for `applyAfterSeconds` of game time, the data replaces that
/// scene's variables (variables the old story did not have keep their initial values) and
/// the object destroys itself. The wait lets the boot step's first load (0.15 s in) go
/// first, which would otherwise put back an older autosave over the carried state.
class StoryCarryOver : public engine::Component {
    PHONESTORY_COMPONENT(StoryCarryOver)
public:
    /// Seconds of game time after the next scene loads.
    double applyAfterSeconds = 0.5;

    /// Keeps the running story's game data for the scene loaded next; nothing without a
    /// running dialogue runtime and save system.
    static void carry(engine::Engine& engine);

    void onUpdate() override;

private:
    std::string data_;
    std::string fromScene_;
    /// Game time at which to apply; negative until the next scene is there.
    double applyAt_ = -1.0;
};

}  // namespace content
