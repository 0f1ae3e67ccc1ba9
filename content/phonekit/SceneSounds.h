#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
class Engine;
}

namespace content {

/// The sounds of the phone: the playlist's tracks from their files under content/music/, and
/// generated clips where a file is missing (so the scene has music before its tracks exist)
/// and for the message sound.
class SceneSounds {
public:
    /// content/music under the source tree.
    static std::filesystem::path musicRoot();
    /// The track `name` from content/music/<name>.ogg, else a generated pad of that name
    /// (logged).
    static std::shared_ptr<const engine::AudioClip> track(engine::Engine& engine,
                                                          const std::string& name);
    /// A quiet generated pad: a three-note chord on `rootHz`, 22 050 Hz mono, `seconds` long,
    /// faded in and out so that cuts between tracks do not click.
    static std::shared_ptr<const engine::AudioClip> chord(std::string name, float rootHz,
                                                          double seconds);
    /// The short two-note chime of an arriving message, the same clip for every call.
    static std::shared_ptr<const engine::AudioClip> messageChime();
};

}  // namespace content
