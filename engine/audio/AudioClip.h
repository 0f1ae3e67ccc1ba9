#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Decoded sound, ready to mix: 32-bit float samples, interleaved by channel, nominally in
/// [-1, 1]. Immutable once made; sources share a clip through
/// `std::shared_ptr<const AudioClip>`, so a clip lives as long as its last holder.
///
/// Clips come from files through loadAudioClip() (AudioClipLoader.h), or are made from
/// samples in memory (tests, generated sounds) with the constructor. A long Ogg Vorbis track is
/// kept encoded instead and decoded as it plays (a streamed clip): decoded whole, a few minutes
/// of music would take more memory than the rest of the game.
class AudioClip {
public:
    /// `samples` holds frames × `channels` values, interleaved (left, right, left, ...).
    /// Throws std::invalid_argument unless `sampleRate` > 0, `channels` is 1 or 2 and the
    /// sample count is a whole number of frames. An empty clip (no frames) is allowed; it
    /// ends as soon as it is played.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// A streamed clip: `frames` frames of the Ogg Vorbis stream `encoded`, decoded as it plays
    /// (OggCursor.h). Throws std::invalid_argument as above, or without data.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
              std::shared_ptr<const std::vector<std::uint8_t>> encoded);

    /// The clip's name: the file name without its extension for loaded clips.
    const std::string& name() const { return name_; }
    /// Frames per second.
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Number of sample frames (one value per channel each).
    std::size_t frames() const {
        return encoded_ ? frames_ : samples_.size() / static_cast<std::size_t>(channels_);
    }
    /// Length in seconds: frames / sample rate.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    /// All samples, interleaved; valid as long as the clip. Empty for a streamed clip.
    std::span<const float> samples() const { return samples_; }
    bool isStreamed() const { return encoded_ != nullptr; }
    /// The encoded stream of a streamed clip; null otherwise.
    const std::shared_ptr<const std::vector<std::uint8_t>>& encoded() const { return encoded_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
    std::size_t frames_ = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
};

}  // namespace engine
