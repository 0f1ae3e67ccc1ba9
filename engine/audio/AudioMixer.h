#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Index of a group in its mixer, in the order the groups were given.
using AudioGroupId = int;

/// One group of a mixer's tree. The first group is the root and has no parent; every other
/// group names a parent that comes before it. `volumeParameter`, when not empty, is the name
/// under which the group's volume is exposed in decibels.
struct AudioGroupSettings {
    std::string name;
    std::string parent = {};
    std::string volumeParameter = {};
};

/// "Master" (exposed as "MasterVolume") over "Music" ("MusicVolume") and "SFX" ("SfxVolume").
std::vector<AudioGroupSettings> defaultAudioGroups();

/// A tree of groups, each with a volume in decibels. A source routed to a group is scaled by
/// the gain of that group and of every group above it up to the root.
///
/// The tree is fixed at construction. Volumes are set on the main thread and read by the
/// mixing thread; each is a single atomic value, so neither side locks.
class AudioMixer {
public:
    /// Volumes are clamped into [SilentDecibels, MaxDecibels]; at SilentDecibels (and below)
    /// a group is silent, not merely quiet.
    static constexpr float SilentDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    /// The default groups.
    AudioMixer();
    /// Throws std::invalid_argument for an empty list, a root with a parent, a parent that
    /// is unknown or comes later, or a repeated group or parameter name.
    explicit AudioMixer(const std::vector<AudioGroupSettings>& groups);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    std::size_t groupCount() const { return groups_.size(); }
    std::optional<AudioGroupId> findGroup(std::string_view name) const;
    /// Throws std::out_of_range for an id that is not one of this mixer's groups.
    const std::string& groupName(AudioGroupId group) const;

    /// Sets the group volume exposed under `parameter` to `decibels` (clamped, see above).
    /// Returns false, changing nothing, for an unknown name or a value that is not a number.
    bool setFloat(std::string_view parameter, float decibels);
    /// Reads the group volume exposed under `parameter`, in decibels, as clamped when set.
    /// Returns false, leaving `decibels` alone, for an unknown name.
    bool getFloat(std::string_view parameter, float& decibels) const;

    /// The linear factor that the group applies to a source routed to it: its own gain times
    /// those of its ancestors. Safe to call from any thread.
    float gain(AudioGroupId group) const;

    /// 10^(dB/20), and exactly 0 at or below SilentDecibels.
    static float decibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        AudioGroupId parent;
        std::string volumeParameter;
    };
    std::optional<AudioGroupId> findParameter(std::string_view parameter) const;
    void checkGroup(AudioGroupId group) const;

    std::vector<Group> groups_;
    std::unique_ptr<std::atomic<float>[]> decibels_;
};

}  // namespace engine
