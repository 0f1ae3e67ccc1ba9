/*
 * Keeps a tree of volume groups and turns their decibel settings into linear gains. The
 * constructor checks the list and stores each group with its parent's index; after that only the
 * decibel values change. Setting goes by parameter name, while gain() starts at a group's index
 * and multiplies its way up to the root.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

std::vector<AudioGroupSettings> defaultAudioGroups() {
    return {
        {.name = "Master", .parent = "", .volumeParameter = "MasterVolume"},
        {.name = "Music", .parent = "Master", .volumeParameter = "MusicVolume"},
        {.name = "SFX", .parent = "Master", .volumeParameter = "SfxVolume"},
    };
}

AudioMixer::AudioMixer() : AudioMixer(defaultAudioGroups()) {}

AudioMixer::AudioMixer(const std::vector<AudioGroupSettings>& groups) {
    if (groups.empty()) {
        throw std::invalid_argument("AudioMixer: a mixer needs at least its root group");
    }
    // Each group is checked against those already stored, which catches repeats and also makes a
    // parent's index smaller than its child's. That order rules out cycles, so the walk in gain()
    // must end.
    for (const auto& settings : groups) {
        if (findGroup(settings.name)) {
            throw std::invalid_argument("AudioMixer: repeated group name " + settings.name);
        }
        if (!settings.volumeParameter.empty() && findParameter(settings.volumeParameter)) {
            throw std::invalid_argument("AudioMixer: repeated parameter name " +
                                        settings.volumeParameter);
        }
        // -1 marks the root and stops the walk in gain().
        AudioGroupId parent = -1;
        if (groups_.empty()) {
            if (!settings.parent.empty()) {
                throw std::invalid_argument("AudioMixer: the first group is the root; " +
                                            settings.name + " cannot have a parent");
            }
        } else {
            auto found = findGroup(settings.parent);
            if (!found) {
                throw std::invalid_argument(
                    "AudioMixer: group " + settings.name +
                    " names a parent that is not listed before it: " + settings.parent);
            }
            parent = *found;
        }
        groups_.push_back({settings.name, parent, settings.volumeParameter});
    }
    // Allocated once the count is final, because atomics cannot be moved as a growing vector would
    // require. Each starts at 0 dB, a gain of 1.
    decibels_ = std::make_unique<std::atomic<float>[]>(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        decibels_[i].store(0.0f, std::memory_order_relaxed);
    }
}

std::optional<AudioGroupId> AudioMixer::findGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) {
            return static_cast<AudioGroupId>(i);
        }
    }
    return std::nullopt;
}

std::optional<AudioGroupId> AudioMixer::findParameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Groups without a parameter are skipped, so looking up an empty name finds nothing rather
        // than the first such group.
        if (!groups_[i].volumeParameter.empty() && groups_[i].volumeParameter == parameter) {
            return static_cast<AudioGroupId>(i);
        }
    }
    return std::nullopt;
}

void AudioMixer::checkGroup(AudioGroupId group) const {
    if (group < 0 || static_cast<std::size_t>(group) >= groups_.size()) {
        throw std::out_of_range("AudioMixer: no group with id " + std::to_string(group));
    }
}

const std::string& AudioMixer::groupName(AudioGroupId group) const {
    checkGroup(group);
    return groups_[static_cast<std::size_t>(group)].name;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    auto group = findParameter(parameter);
    // NaN has to be refused here, as std::clamp would let it through into the gains.
    if (!group || std::isnan(decibels)) {
        return false;
    }
    // Relaxed order is enough because each volume stands alone; no other data is published with
    // it.
    decibels_[static_cast<std::size_t>(*group)].store(
        std::clamp(decibels, SilentDecibels, MaxDecibels), std::memory_order_relaxed);
    return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
    auto group = findParameter(parameter);
    if (!group) {
        return false;
    }
    decibels = decibels_[static_cast<std::size_t>(*group)].load(std::memory_order_relaxed);
    return true;
}

// With Master and Music both at -20 dB, a source in Music gets 0.1 × 0.1 = 0.01. One silent group
// on the path makes the product exactly 0.
float AudioMixer::gain(AudioGroupId group) const {
    checkGroup(group);
    float result = 1.0f;
    for (AudioGroupId g = group; g >= 0; g = groups_[static_cast<std::size_t>(g)].parent) {
        result *=
            decibelsToGain(decibels_[static_cast<std::size_t>(g)].load(std::memory_order_relaxed));
    }
    return result;
}

float AudioMixer::decibelsToGain(float decibels) {
    // The formula alone would give 0.0001 at -80 dB, which is quiet but not silent.
    if (decibels <= SilentDecibels) {
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
