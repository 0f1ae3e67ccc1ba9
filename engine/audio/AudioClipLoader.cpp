/*
 * Turns WAV or Ogg Vorbis bytes into an AudioClip, reporting failures as a logged error and a null
 * result. Both public functions end in decode(), which picks a decoder from the leading bytes. The
 * decoders produce interleaved floats and hand them to makeClip(), except that a long Ogg track
 * becomes a clip around its encoded bytes. A shared owner of the bytes travels along with them so
 * that such a clip can keep the file's buffer without copying it.
 */
#include "engine/audio/AudioClipLoader.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include <fmt/core.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/OggCursor.h"

namespace engine {

namespace {

constexpr std::string_view LoadFailed = "Cannot load audio clip: ";
/// Ogg tracks longer than this are streamed (AudioClip::isStreamed).
constexpr unsigned int StreamLongerThanSeconds = 30;

// The size test comes first, so short input gives false without a read past the end: "WAVE" at
// offset 8 needs at least 12 bytes.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view tag) {
    return bytes.size() >= offset + tag.size() &&
           std::memcmp(bytes.data() + offset, tag.data(), tag.size()) == 0;
}

// The two named codes are tested before the ranges. The first range stops just short of
// VORBIS_missing_capture_pattern, where the second begins; remaining codes are reported by number
// alone.
std::string vorbisErrorText(int code) {
    if (code == VORBIS_unexpected_eof) {
        return "the data ends early";
    }
    if (code == VORBIS_outofmem) {
        return "out of memory";
    }
    if (code >= VORBIS_invalid_setup && code < VORBIS_missing_capture_pattern) {
        return fmt::format("invalid Vorbis stream, error {}", code);
    }
    if (code >= VORBIS_missing_capture_pattern) {
        return fmt::format("invalid Ogg structure, error {}", code);
    }
    return fmt::format("error {}", code);
}

// Refuses beforehand what the AudioClip constructor would throw for, so bad files end in a log
// entry and null. It is also stricter: a clip may be empty, but a file without samples is an
// error.
std::shared_ptr<const AudioClip> makeClip(std::string name, int rate, int channels,
                                          std::vector<float> samples, Log& log,
                                          std::string_view context) {
    if (channels != 1 && channels != 2) {
        log.error(
            fmt::format("{}{} channels; only mono and stereo are supported", LoadFailed, channels),
            context);
        return nullptr;
    }
    if (rate <= 0 || samples.empty()) {
        log.error(fmt::format("{}the file holds no sound", LoadFailed), context);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), rate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> decodeWav(std::string name, std::span<const std::uint8_t> bytes,
                                           Log& log, std::string_view context) {
    // SDL reads straight from `bytes` without copying. The cast to int cannot overflow because
    // decode() has already refused anything above INT32_MAX.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close `rw` itself, on failure too, so it must not be closed again
    // here.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &spec, &data, &length) == nullptr) {
        log.error(fmt::format("{}damaged WAV data ({})", LoadFailed, SDL_GetError()), context);
        return nullptr;
    }
    // SDL allocated this buffer, so it has to go back through SDL_FreeWAV; the owner does that on
    // each return below.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, &SDL_FreeWAV);
    if (length == 0) {
        return makeClip(std::move(name), spec.freq, spec.channels, {}, log, context);
    }

    SDL_AudioCVT cvt;
    // Rate and channel count are the same on both sides, so just the sample format changes. A
    // result of 0 means the data is already native float, and a negative one that SDL cannot
    // convert it.
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                  spec.channels, spec.freq);
    if (built < 0) {
        log.error(fmt::format("{}unsupported WAV encoding ({})", LoadFailed, SDL_GetError()),
                  context);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the data at its largest. For example, 1000
    // bytes of 16-bit samples have a len_mult of 2, giving 2000 bytes, which become 500 floats.
    std::vector<Uint8> converted(static_cast<std::size_t>(length) *
                                 static_cast<std::size_t>(built == 0 ? 1 : cvt.len_mult));
    std::memcpy(converted.data(), data, length);
    std::size_t convertedBytes = length;
    if (built > 0) {
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            log.error(fmt::format("{}cannot convert WAV samples ({})", LoadFailed, SDL_GetError()),
                      context);
            return nullptr;
        }
        convertedBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    // The integer division drops a trailing partial float, and the copy is sized from the result,
    // so it stays inside `converted`.
    std::vector<float> samples(convertedBytes / sizeof(float));
    std::memcpy(samples.data(), converted.data(), samples.size() * sizeof(float));
    return makeClip(std::move(name), spec.freq, spec.channels, std::move(samples), log, context);
}

/// `owner`, when given, holds `bytes`: a streamed clip keeps it instead of a copy.
std::shared_ptr<const AudioClip> decodeOgg(
    std::string name, std::span<const std::uint8_t> bytes,
    const std::shared_ptr<const std::vector<std::uint8_t>>& owner, Log& log,
    std::string_view context) {
    // Declared before the decoder's owner, so it is destroyed after stb_vorbis_close has run.
    std::vector<char> arena;
    int error = 0;
    stb_vorbis* vorbis = openOggStream(bytes, arena, error);
    if (vorbis == nullptr) {
        log.error(fmt::format("{}damaged Ogg Vorbis data ({})", LoadFailed, vorbisErrorText(error)),
                  context);
        return nullptr;
    }
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> owned(vorbis, &stb_vorbis_close);
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    // Leaves before the buffers below are sized by the channel count; makeClip() logs the error
    // and returns null.
    if (info.channels != 1 && info.channels != 2) {
        return makeClip(std::move(name), static_cast<int>(info.sample_rate), info.channels, {}, log,
                        context);
    }
    // A long track stays encoded and is decoded as it plays, once its first block decodes.
    const unsigned int stated = stb_vorbis_stream_length_in_samples(vorbis);
    // At 44100 Hz the limit is 30 × 44100 = 1323000 frames; a track of exactly that length is
    // still decoded whole.
    if (info.sample_rate > 0 && stated > StreamLongerThanSeconds * info.sample_rate) {
        std::vector<float> first(static_cast<std::size_t>(1024 * info.channels));
        if (stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, first.data(),
                                                     static_cast<int>(first.size())) > 0) {
            // With an owner the clip shares the existing buffer. Without one the caller's bytes
            // may go away after the call, so the clip gets its own copy.
            return std::make_shared<const AudioClip>(
                std::move(name), static_cast<int>(info.sample_rate), info.channels, stated,
                owner ? owner
                      : std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(),
                                                                          bytes.end()));
        }
        // The trial decode has moved the stream on; without rewinding, the full decode would miss
        // the beginning.
        stb_vorbis_seek_start(vorbis);
    }
    // Decode in chunks rather than trusting the stream's stated length, which damaged data
    // can get wrong.
    constexpr int ChunkFrames = 4096;
    std::vector<float> samples;
    std::vector<float> chunk(static_cast<std::size_t>(ChunkFrames * info.channels));
    // The decoder is given the buffer size in floats but returns frames per channel, hence the
    // multiplication when appending: 4096 stereo frames are 8192 floats. Zero frames ends the
    // loop.
    while (true) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) {
            break;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    // The decoder's error matters just when nothing was decoded; samples obtained before a stop
    // are kept. An empty stream without an error falls through to makeClip(), which logs that
    // there is no sound.
    if (samples.empty()) {
        int decodeError = stb_vorbis_get_error(vorbis);
        if (decodeError != VORBIS__no_error) {
            log.error(fmt::format("{}damaged Ogg Vorbis data ({})", LoadFailed,
                                  vorbisErrorText(decodeError)),
                      context);
            return nullptr;
        }
    }
    return makeClip(std::move(name), static_cast<int>(info.sample_rate), info.channels,
                    std::move(samples), log, context);
}

std::shared_ptr<const AudioClip> decode(
    std::string name, std::span<const std::uint8_t> bytes,
    const std::shared_ptr<const std::vector<std::uint8_t>>& owner, Log& log,
    std::string_view context) {
    // The decoders pass sizes to their libraries as int, so larger input is turned away before any
    // cast.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        log.error(fmt::format("{}the file is too large", LoadFailed), context);
        return nullptr;
    }
    // A RIFF file carries its size in bytes 4 to 7, so the form type is looked for at offset 8.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
        return decodeWav(std::move(name), bytes, log, context);
    }
    if (startsWith(bytes, 0, "OggS")) {
        return decodeOgg(std::move(name), bytes, owner, log, context);
    }
    log.error(fmt::format("{}not a WAV or Ogg Vorbis file", LoadFailed), context);
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> decodeAudioClip(std::string name,
                                                 std::span<const std::uint8_t> bytes, Log& log,
                                                 std::string_view context) {
    // No owner is passed because the span may point at memory the caller will free; a streamed
    // clip then copies it.
    return decode(std::move(name), bytes, nullptr, log, context);
}

std::shared_ptr<const AudioClip> loadAudioClip(const std::filesystem::path& path, Log& log) {
    const std::string context = path.string();
    std::error_code ec;
    // The error_code overloads are used here and for the size, so a file system failure is logged
    // instead of thrown.
    if (!std::filesystem::is_regular_file(path, ec)) {
        log.error(fmt::format("{}no such file", LoadFailed), context);
        return nullptr;
    }
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // Read once into what a streamed clip keeps: a track is megabytes.
    auto bytes =
        std::make_shared<std::vector<std::uint8_t>>(ec ? 0 : static_cast<std::size_t>(size));
    // When the size query failed, its value is unusable, so the buffer was made empty and `ec` is
    // tested first. A file that has shrunk since then fails the read. An empty file reads
    // successfully and is rejected by decode() as an unknown format.
    if (ec || !in.is_open() ||
        !in.read(reinterpret_cast<char*>(bytes->data()),
                 static_cast<std::streamsize>(bytes->size()))) {
        log.error(fmt::format("{}cannot read the file", LoadFailed), context);
        return nullptr;
    }
    // The span and the owner refer to the same vector, which is what lets a streamed clip keep it.
    return decode(path.stem().string(), *bytes, bytes, log, context);
}

}  // namespace engine
