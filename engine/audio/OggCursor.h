#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct stb_vorbis;

namespace engine {

/// Opens an Ogg Vorbis stream in memory with the decoder working inside `arena`, which it
/// grows until the stream's setup fits (the decoder's own allocations can leak on some damaged
/// streams; an arena is freed whole whatever the decoder did). Null when the data cannot be
/// opened; `error` then holds stb_vorbis's error code. The stream must outlive the decoder;
/// close it with stb_vorbis_close.
stb_vorbis* openOggStream(std::span<const std::uint8_t> bytes, std::vector<char>& arena,
                          int& error);

/// Reads the frames of a streamed clip (AudioClip::isStreamed) by index, decoding its stream a
/// block at a time: reading on in order decodes each block once, a jump (a loop, a skip)
/// costs a seek in the stream. Frames past the stream's end, or of data that cannot be
/// decoded, read as silence; the stream is not tried again from there on until a read goes
/// back before that point (a loop), so damaged data costs one failed decode, not one a frame.
/// Used by the mixer under its lock; not thread-safe by itself.
class OggCursor {
public:
    OggCursor(std::shared_ptr<const std::vector<std::uint8_t>> encoded, int channels);
    ~OggCursor();
    OggCursor(const OggCursor&) = delete;
    OggCursor& operator=(const OggCursor&) = delete;

    /// The samples of frame `index` (one per channel) into `out`; false (and zeros) when
    /// there is no such frame.
    bool read(std::size_t index, float* out);
    /// The stream it reads.
    const std::vector<std::uint8_t>* encoded() const { return encoded_.get(); }

private:
    bool decodeFrom(std::size_t index);

    std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
    int channels_;
    std::vector<char> arena_;
    stb_vorbis* vorbis_ = nullptr;
    std::vector<float> block_;
    std::size_t start_ = 0;  // the block's first frame
    std::size_t count_ = 0;  // frames in the block
    /// The frame just before the block, kept: interpolation reads it once more after the
    /// next block was decoded.
    std::vector<float> before_;
    bool hasBefore_ = false;
    /// Where decoding last gave nothing; reads from there on are silence.
    std::size_t silentFrom_ = SIZE_MAX;
};

}  // namespace engine
