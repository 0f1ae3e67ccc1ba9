/*
 * Synthesises the scene's music in memory and wires up its playback: each track is three sine
 * waves summed under a linear fade, kept by name in a library that the manager is given along with
 * the audio source and a playlist.
 */
#include "content/marrowgate/SceneMusic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Scripts/AudioScripts/MusicLibrary.h"
#include "Scripts/AudioScripts/MusicManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace content {

std::shared_ptr<const engine::AudioClip> makeChordClip(std::string name, float rootHz,
                                                       double seconds) {
    constexpr int Rate = 22050;
    constexpr double Fade = 0.5;
    const std::size_t frames = static_cast<std::size_t>(seconds * Rate);
    // A minor chord: root, minor third, fifth.
    const double ratios[] = {1.0, 1.189207, 1.498307};
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // The smallest of the three values wins, so the level climbs over the first 0.5 s, holds
        // at 1 and falls over the last 0.5 s; at t = 0.25 it is 0.5. A clip shorter than 1 s never
        // reaches full level.
        const double envelope = std::min({1.0, t / Fade, (seconds - t) / Fade});
        double value = 0.0;
        for (double ratio : ratios) {
            value += std::sin(2.0 * std::numbers::pi * rootHz * ratio * t);
        }
        // Three sines sum to at most 3, so the factor 0.08 keeps samples within ±0.24.
        samples[i] = static_cast<float>(0.08 * envelope * value);
    }
    return std::make_shared<const engine::AudioClip>(std::move(name), Rate, 1, std::move(samples));
}

void buildSceneMusic(engine::Engine& engine) {
    auto& object = engine.createObject("Music");
    auto& source = object.addComponent<engine::AudioSource>();
    source.setOutputGroup(engine.service<engine::AudioSystem>().mixer().findGroup("Music"));
    auto& library = object.addComponent<MusicLibrary>();
    library.tracks.push_back({"Harbour Fog", makeChordClip("Harbour Fog", 220.0f, 8.0)});
    library.tracks.push_back({"Pier Lights", makeChordClip("Pier Lights", 196.0f, 8.0)});
    auto& music = object.addComponent<MusicManager>();
    music.musicLibrary = library;
    music.musicSource = source;
    // Same names as the library entries above; rename them together.
    music.playlist = {"Harbour Fog", "Pier Lights"};
}

}  // namespace content
