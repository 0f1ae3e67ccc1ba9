/*
 * Supplies a scene's audio: music tracks read from .ogg files on background threads, and clips
 * synthesised from sine waves. startTracks launches one load per name and returns at once with a
 * PendingTracks; its take waits for the loads, passes their log lines to the engine's log and puts
 * a generated chord in place of each track that gave no clip. The message chime is computed once
 * and shared.
 */
#include "content/phonekit/SceneSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "engine/core/ContentDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace content {

namespace {

// Samples per second of the generated clips, which are mono.
constexpr int Rate = 22050;

double sine(double hz, double t) {
    return std::sin(2.0 * std::numbers::pi * hz * t);
}

/// The track's clip read from its file; null when there is none (or it cannot be read).
std::shared_ptr<const engine::AudioClip> trackFile(const std::string& name, engine::Log& log) {
    const std::filesystem::path file = SceneSounds::musicRoot() / (name + ".ogg");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        return engine::loadAudioClip(file, log);
    }
    return nullptr;
}

/// What stands in for a track without a file.
std::shared_ptr<const engine::AudioClip> padFor(engine::Engine& engine, const std::string& name) {
    engine.log().info("[PhoneKit] No track " +
                      (SceneSounds::musicRoot() / (name + ".ogg")).string() +
                      "; a generated pad stands in");
    // Roots a fourth or so apart, so that generated tracks are told apart by ear.
    const float root = 174.6f + static_cast<float>(std::hash<std::string>{}(name) % 6) * 11.0f;
    return SceneSounds::chord(name, root, 8.0);
}

}  // namespace

std::filesystem::path SceneSounds::musicRoot() {
    return engine::contentDirectory() / "music";
}

PendingTracks SceneSounds::startTracks(const std::vector<std::string>& names) {
    PendingTracks pending;
    for (const std::string& name : names) {
        // Each load writes to a log of its own, so worker threads never touch the engine's. Being
        // on the heap, the log keeps its address when the pointer moves into `loading_`, which the
        // std::ref below relies on.
        auto log = std::make_unique<engine::Log>();
        // launch::async starts the load now; a deferred one would not run until take asks for it.
        auto clip = std::async(std::launch::async, trackFile, name, std::ref(*log));
        pending.loading_.push_back({name, std::move(log), std::move(clip)});
    }
    return pending;
}

std::vector<std::shared_ptr<const engine::AudioClip>> PendingTracks::take(engine::Engine& engine) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (Loading& each : loading_) {
        // Waits for the load to finish, so it must come before the log is read. Going in list
        // order also keeps clips and log lines in the order of the names.
        auto clip = each.clip.get();
        for (const engine::LogEntry& line : each.log->entries()) {
            engine.log().write(line.level, line.message, line.context);
        }
        clips.push_back(clip ? std::move(clip) : padFor(engine, each.name));
    }
    // A second take returns an empty list.
    loading_.clear();
    return clips;
}

std::shared_ptr<const engine::AudioClip> SceneSounds::chord(std::string name, float rootHz,
                                                            double seconds) {
    constexpr double Fade = 0.5;
    const std::size_t frames = static_cast<std::size_t>(seconds * Rate);
    // A minor chord: root, minor third, fifth.
    const double ratios[] = {1.0, 1.189207, 1.498307};
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // Rises over the first half second and falls over the last, so the clip starts and ends
        // near silence without a click. In an 8 second clip the envelope is 0.5 at both 0.25 and
        // 7.75 seconds.
        const double envelope = std::min({1.0, t / Fade, (seconds - t) / Fade});
        double value = 0.0;
        for (double ratio : ratios) {
            value += sine(rootHz * ratio, t);
        }
        // Three sines sum to at most 3, so the peak stays within 0.24.
        samples[i] = static_cast<float>(0.08 * envelope * value);
    }
    return std::make_shared<const engine::AudioClip>(std::move(name), Rate, 1, std::move(samples));
}

std::shared_ptr<const engine::AudioClip> SceneSounds::messageChime() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        constexpr double Seconds = 0.35;
        const std::size_t frames = static_cast<std::size_t>(Seconds * Rate);
        std::vector<float> samples(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / Rate;
            // Two short notes a fifth apart, each decaying fast like a struck glass.
            const double first = t < 0.12 ? sine(880.0, t) * std::exp(-t * 30.0) : 0.0;
            // Starts 0.02 seconds before the first note stops, so the two overlap briefly. By the
            // clip's end at 0.35 seconds it has decayed to about 0.011, which avoids an audible
            // cut.
            const double second = t >= 0.1 ? sine(1318.5, t) * std::exp(-(t - 0.1) * 18.0) : 0.0;
            samples[i] = static_cast<float>(0.25 * (first + second));
        }
        return std::make_shared<const engine::AudioClip>("Message", Rate, 1, std::move(samples));
    }();
    return clip;
}

}  // namespace content
