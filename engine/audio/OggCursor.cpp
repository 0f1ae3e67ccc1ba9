/*
 * Gives access by frame index to an Ogg Vorbis stream held in memory. read() answers from the
 * decoded block or the single frame kept before it, and otherwise calls decodeFrom(), which
 * continues the stream or seeks. Failures lower silentFrom_, and reads from that index on return
 * zeros without touching the decoder.
 */
#include "engine/audio/OggCursor.h"

#include <algorithm>
#include <cstdint>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {
constexpr int BlockFrames = 4096;
}  // namespace

stb_vorbis* openOggStream(std::span<const std::uint8_t> bytes, std::vector<char>& arena,
                          int& error) {
    constexpr std::size_t FirstArena = std::size_t{256} << 10;
    constexpr std::size_t LargestArena = std::size_t{64} << 20;
    error = 0;
    stb_vorbis* vorbis = nullptr;
    // Only an out-of-memory error is worth a larger arena; other errors end the loop at once.
    // Sizes double from 256 KiB to 64 MiB.
    for (std::size_t size = FirstArena; size <= LargestArena; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        vorbis =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
        if (vorbis != nullptr || error != VORBIS_outofmem) {
            break;
        }
    }
    return vorbis;
}

OggCursor::OggCursor(std::shared_ptr<const std::vector<std::uint8_t>> encoded, int channels)
    : encoded_(std::move(encoded)),
      channels_(channels),
      block_(static_cast<std::size_t>(BlockFrames * channels)),
      before_(static_cast<std::size_t>(channels)) {
    int error = 0;
    if (encoded_ && !encoded_->empty()) {
        vorbis_ = openOggStream(*encoded_, arena_, error);
    }
    // A stream whose channel count differs from the clip's is treated as undecodable, so vorbis_
    // stays null and reads give silence.
    if (vorbis_ != nullptr && stb_vorbis_get_info(vorbis_).channels != channels_) {
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
    }
}

// The decoder lives inside arena_, so it is closed here, before the members are destroyed.
OggCursor::~OggCursor() {
    if (vorbis_ != nullptr) {
        stb_vorbis_close(vorbis_);
    }
}

bool OggCursor::read(std::size_t index, float* out) {
    const auto channels = static_cast<std::size_t>(channels_);
    const bool inBlock = index >= start_ && index < start_ + count_;
    if (!inBlock) {
        // A mix buffer may end at position 4095.5 with frame 4096 already decoded; the next one
        // asks for 4095 again, and this copy saves two seeks.
        if (hasBefore_ && index + 1 == start_) {
            std::copy(before_.begin(), before_.end(), out);
            return true;
        }
        if (index >= silentFrom_ || !decodeFrom(index)) {
            std::fill(out, out + channels, 0.0f);
            return false;
        }
    }
    const float* frame = block_.data() + (index - start_) * channels;
    std::copy(frame, frame + channels, out);
    return true;
}

bool OggCursor::decodeFrom(std::size_t index) {
    if (vorbis_ == nullptr) {
        return false;
    }
    // The decoder already stands just behind the block, so reading on needs no seek. An empty
    // block gives no such position.
    const bool next = count_ > 0 && index == start_ + count_;
    if (next) {
        // Must be copied before the decode below overwrites block_.
        const float* last = block_.data() + (count_ - 1) * static_cast<std::size_t>(channels_);
        std::copy(last, last + channels_, before_.begin());
        hasBefore_ = true;
        start_ += count_;
    } else {
        hasBefore_ = false;
        if (stb_vorbis_seek(vorbis_, static_cast<unsigned int>(index)) == 0) {
            count_ = 0;
            silentFrom_ = std::min(silentFrom_, index);
            return false;
        }
        start_ = index;
    }
    // The size is passed in floats, but the result counts frames: 8192 floats hold 4096 stereo
    // frames. The last block of a stream may be shorter.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, block_.data(),
                                                                static_cast<int>(block_.size()));
    count_ = frames > 0 ? static_cast<std::size_t>(frames) : 0;
    const bool found = index >= start_ && index < start_ + count_;
    if (!found) {
        silentFrom_ = std::min(silentFrom_, index);
    }
    return found;
}

}  // namespace engine
