/*
 * Checks and stores the two kinds of clip, decoded samples or an encoded stream; the streamed
 * constructor delegates to the other, so both pass the same rate and channel checks.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    if (sampleRate_ <= 0) {
        throw std::invalid_argument("AudioClip: the sample rate must be positive");
    }
    if (channels_ != 1 && channels_ != 2) {
        throw std::invalid_argument("AudioClip: only mono and stereo clips are supported");
    }
    // Relies on the channel check above, which leaves a divisor of 1 or 2. Five samples in stereo
    // leave a remainder of 1 and throw; zero samples pass.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("AudioClip: the sample count is not a whole number of frames");
    }
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
                     std::shared_ptr<const std::vector<std::uint8_t>> encoded)
    : AudioClip(std::move(name), sampleRate, channels, std::vector<float>{}) {
    if (!encoded || encoded->empty()) {
        throw std::invalid_argument("AudioClip: a streamed clip needs its encoded data");
    }
    frames_ = frames;
    encoded_ = std::move(encoded);
}

}  // namespace engine
