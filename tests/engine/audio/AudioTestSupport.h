/*
 * Gives the audio tests input with known content and places to keep it. Samples encoded by pcm16
 * or float32 go into wavBytes, which puts a WAV header before them, and writeFile and readFile
 * carry such bytes to and from disk. TempDir provides a folder for output, while the paths of
 * checked-in files all start from sourceDir. The functions are inline so that several test files
 * can include them.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace engine::test {

/// A clip that holds `value` on every sample: mixing it shows gains directly.
inline std::shared_ptr<const AudioClip> constantClip(float value, double seconds, int rate = 48000,
                                                     int channels = 1) {
    // A frame holds one sample per channel: 0.5 s at 48000 Hz is 24000 frames, or 48000 floats in
    // stereo. A fraction of a frame is cut off.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    return std::make_shared<const AudioClip>(
        "constant", rate, channels,
        std::vector<float>(frames * static_cast<std::size_t>(channels), value));
}

/// The bytes of a RIFF/WAVE file: `format` 1 for integer PCM, 3 for IEEE float.
inline std::vector<std::uint8_t> wavBytes(int format, int channels, int rate, int bitsPerSample,
                                          const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // Appends the low byte first, as RIFF requires: put(0x1234, 2) adds 0x34, then 0x12.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    // Copies exactly four characters without the terminator, so `t` needs at least four.
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4.
    const auto blockAlign = static_cast<std::uint32_t>(channels * bitsPerSample / 8);
    tag("RIFF");
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the data.
    put(static_cast<std::uint32_t>(36 + data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    // Length of the format fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put(16, 4);
    put(static_cast<std::uint32_t>(format), 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * blockAlign, 4);
    put(blockAlign, 2);
    put(static_cast<std::uint32_t>(bitsPerSample), 2);
    tag("data");
    put(static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) {
        // Going through the unsigned type keeps the bit pattern and makes the shift bring in
        // zeros: -2 becomes 0xFFFE and is stored as FE FF.
        const auto u = static_cast<std::uint16_t>(s);
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

inline std::vector<std::uint8_t> float32(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out(samples.size() * sizeof(float));
    // Copies the bit patterns, so each value survives exactly, with no rounding or clamping.
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

/// The repository's root, where the tests read the files it carries.
inline std::filesystem::path sourceDir() {
    // Without the variable, paths are relative to the working directory.
    const char* root = std::getenv("PHONESTORY_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".");
}

/// The repository's test data folder of this suite.
inline std::filesystem::path dataDir() {
    return sourceDir() / "tests/engine/audio/data";
}

/// The game's shortest music track (61 seconds of 44.1 kHz stereo Ogg Vorbis).
inline std::filesystem::path shortestTrack() {
    return sourceDir() / "content/music/quiet-room.ogg";
}

/// A fresh folder under the system's temporary directory, removed with the fixture.
class TempDir {
public:
    // The process id keeps parallel test runs apart and the counter keeps folders within one run
    // apart. Ids get reused, so a leftover folder of the same name is removed first.
    TempDir() {
        path_ =
            std::filesystem::temp_directory_path() /
            ("phonestory-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

}  // namespace engine::test
