#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace content {

/// Tracks being read and decoded on threads of their own (SceneSounds::startTracks), each with
/// a log of its own until take() hands the clips over.
class PendingTracks {
public:
    PendingTracks() = default;
    /// Waits for the tracks, writes what their loading logged to `engine`'s log and gives them
    /// in the order they were asked for: each from content/music/<name>.ogg, else a generated
    /// pad of that name (logged). Once only.
    std::vector<std::shared_ptr<const engine::AudioClip>> take(engine::Engine& engine);

private:
    friend class SceneSounds;
    struct Loading {
        std::string name;
        std::unique_ptr<engine::Log> log;  // before the clip: it outlives the loading thread
        std::future<std::shared_ptr<const engine::AudioClip>> clip;
    };
    std::vector<Loading> loading_;
};

/// The sounds of the phone: the playlist's tracks from their files under content/music/, and
/// generated clips where a file is missing (so the scene has music before its tracks exist)
/// and for the message sound.
class SceneSounds {
public:
    /// content/music under the source tree.
    static std::filesystem::path musicRoot();
    /// Starts reading and decoding the tracks `names` side by side, each on a thread of its own
    /// (a track takes a millisecond or more): so a scene is built meanwhile.
    static PendingTracks startTracks(const std::vector<std::string>& names);
    /// A quiet generated pad: a three-note chord on `rootHz`, 22 050 Hz mono, `seconds` long,
    /// faded in and out so that cuts between tracks do not click.
    static std::shared_ptr<const engine::AudioClip> chord(std::string name, float rootHz,
                                                          double seconds);
    /// The short two-note chime of an arriving message, the same clip for every call.
    static std::shared_ptr<const engine::AudioClip> messageChime();
};

}  // namespace content
