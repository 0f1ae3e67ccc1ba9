/*
 * Checks how sound data becomes an AudioClip and how that clip then plays: the layouts a clip
 * accepts, WAV and Ogg Vorbis decoding, streaming of a long track, and damaged or absent input.
 * WAV data is built in memory and short Ogg data comes from a tone fixture, while the streaming
 * tests need a longer track and skip when it is not there. Playback is driven by hand: a voice is
 * started and AudioSystem::mix is called for each buffer, so the output can be compared with
 * samples decoded by stb_vorbis directly. The failure tests take a fresh Log for each input
 * because they count its entries.
 */
#include "engine/audio/AudioClipLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

using test::TempDir;

TEST(AudioClip, LengthIsFramesOverRate) {
    // 48000 interleaved samples over 2 channels are 24000 frames, and 24000 / 8000 gives 3
    // seconds.
    AudioClip clip("c", 8000, 2, std::vector<float>(8000 * 2 * 3, 0.0f));
    EXPECT_EQ(clip.frames(), 24000u);
    EXPECT_DOUBLE_EQ(clip.length(), 3.0);
}

TEST(AudioClip, RejectsImpossibleLayouts) {
    // Each line breaks one rule only: a rate of zero, then three channels with samples that do
    // divide evenly (6 / 3), then three samples that leave half a stereo frame.
    EXPECT_THROW(AudioClip("c", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("c", 48000, 3, std::vector<float>(6)), std::invalid_argument);
    EXPECT_THROW(AudioClip("c", 48000, 2, std::vector<float>(3)), std::invalid_argument);
}

TEST(AudioClipLoader, ReadsPcm16MonoWav) {
    TempDir dir;
    const auto path = dir.path() / "blip.wav";
    test::writeFile(path, test::wavBytes(1, 1, 22050, 16, test::pcm16({0, 16384, -16384, 32767})));
    Log log;
    auto clip = loadAudioClip(path, log);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(log.entries().size(), 0u);
    // The clip is named after the file without its extension.
    EXPECT_EQ(clip->name(), "blip");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    ASSERT_EQ(clip->frames(), 4u);
    // 16-bit samples are scaled by 32768, so 16384 becomes 0.5.
    EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples()[2], -0.5f);
}

TEST(AudioClipLoader, ReadsFloatStereoWav) {
    TempDir dir;
    const auto path = dir.path() / "pair.wav";
    test::writeFile(path,
                    test::wavBytes(3, 2, 48000, 32, test::float32({0.25f, -0.75f, 1.0f, 0.0f})));
    Log log;
    auto clip = loadAudioClip(path, log);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frames(), 2u);
    // Float samples pass through unscaled and stay interleaved, left before right, so exact
    // equality is right here.
    EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()),
              (std::vector<float>{0.25f, -0.75f, 1.0f, 0.0f}));
}

TEST(AudioClipLoader, ReadsOggVorbisByContent) {
    // The fixture is half a second of a 440 Hz sine at 0.5 on the left, silence on the right;
    // it is copied under a misleading name to show that the extension plays no part.
    TempDir dir;
    const auto path = dir.path() / "tone.wav";
    std::filesystem::copy_file(test::dataDir() / "tone.ogg", path);
    Log log;
    auto clip = loadAudioClip(path, log);
    ASSERT_NE(clip, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    float leftPeak = 0.0f;
    float rightPeak = 0.0f;
    // Samples are interleaved: frame i has its left value at 2 * i and its right value at 2 * i +
    // 1.
    for (std::size_t i = 0; i < clip->frames(); ++i) {
        leftPeak = std::max(leftPeak, std::abs(clip->samples()[2 * i]));
        rightPeak = std::max(rightPeak, std::abs(clip->samples()[2 * i + 1]));
    }
    // Vorbis is lossy, so neither the sine's peak nor the silence comes back exactly; the bounds
    // still catch swapped or mixed channels.
    EXPECT_NEAR(leftPeak, 0.5f, 0.05f);
    EXPECT_LT(rightPeak, 0.02f);
}

struct BadFile {
    const char* what;
    // A function, not the bytes themselves, so the fixture is read when the test runs and not
    // while the static table is set up.
    std::vector<std::uint8_t> (*bytes)();
    // Looked for as a part of the logged message.
    const char* reason;
};

std::vector<std::uint8_t> oggFixture() {
    return test::readFile(test::dataDir() / "tone.ogg");
}

const BadFile badFiles[] = {
    {"empty file", [] { return std::vector<std::uint8_t>{}; }, "not a WAV or Ogg Vorbis file"},
    {"text",
     [] {
         return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'};
     },
     "not a WAV or Ogg Vorbis file"},
    {"WAV header cut after the format tag",
     [] {
         auto b = test::wavBytes(1, 1, 22050, 16, test::pcm16({1, 2, 3}));
         // In the usual RIFF layout 16 bytes end just after the "fmt " tag: enough to be
         // recognised as WAV, with nothing left to describe the samples.
         b.resize(16);
         return b;
     },
     "damaged WAV data"},
    {"WAV with an impossible encoding",
     [] {
         return test::wavBytes(77, 1, 22050, 16, test::pcm16({1, 2, 3}));
     },
     "WAV"},
    {"three-channel WAV",
     [] {
         // Six samples make two whole three-channel frames, so the channel count is the only thing
         // to refuse.
         return test::wavBytes(1, 3, 22050, 16, test::pcm16({1, 2, 3, 4, 5, 6}));
     },
     "only mono and stereo"},
    {"WAV without samples", [] { return test::wavBytes(1, 1, 22050, 16, {}); }, "holds no sound"},
    {"Ogg cut inside its headers",
     [] {
         auto b = oggFixture();
         // The start of the file survives, so it is still taken for Ogg and fails in the decoder,
         // not in the recognition of the format.
         b.resize(200);
         return b;
     },
     "damaged Ogg Vorbis data"},
    {"Ogg with its setup header overwritten",
     [] {
         auto b = oggFixture();
         // The first 60 bytes are kept so that the data is still recognised as Ogg. The pattern
         // depends on the index alone, so each run sees the same damage: byte 60 becomes 7860 mod
         // 256 = 180.
         for (std::size_t i = 60; i < std::min<std::size_t>(b.size(), 4000); ++i) {
             b[i] = static_cast<std::uint8_t>(i * 131);
         }
         return b;
     },
     "damaged Ogg Vorbis data"},
};

/// The first `frames` stereo frames of an Ogg file decoded in one go by stb_vorbis itself;
/// empty when it cannot be opened, shorter when it holds fewer frames.
std::vector<float> decodedWhole(const std::filesystem::path& file, std::size_t frames) {
    int error = 0;
    stb_vorbis* whole = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (whole == nullptr) {
        return {};
    }
    std::vector<float> samples(frames * 2);
    // The last argument counts floats over both channels, while the result counts frames per
    // channel, hence the factor of 2 when the vector is trimmed below.
    const int decoded = stb_vorbis_get_samples_float_interleaved(whole, 2, samples.data(),
                                                                 static_cast<int>(samples.size()));
    stb_vorbis_close(whole);
    samples.resize(static_cast<std::size_t>(std::max(decoded, 0)) * 2);
    return samples;
}

TEST(AudioClipLoader, ALongOggTrackStreamsTheSameSamplesItWouldDecode) {
    const auto file = test::shortestTrack();
    // The track is not required to be present; without it the test is skipped, not failed.
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    Log log;
    auto clip = loadAudioClip(file, log);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->isStreamed());
    // A streamed clip holds no samples in memory, so code that reads samples() directly finds
    // nothing in it.
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_NEAR(clip->length(), 60.95, 0.05);

    // The whole track decoded here, for comparison.
    const std::vector<float> reference = decodedWhole(file, clip->frames());
    // At least 60 seconds of stereo must be decoded. This keeps the indexing below in range, as
    // the last block compared ends near 30.7 seconds.
    ASSERT_GT(reference.size(), 2u * 44100 * 60);

    // At the clip's own rate the mix is the samples themselves, frame for frame.
    AudioSystemSettings settings;
    settings.sampleRate = 44100;
    AudioSystem audio(log, settings);
    AudioVoice voice(audio);
    voice.setClip(clip);
    voice.play();
    // Mixes the next 10000 frames; `first` does not seek, it only states where the playhead should
    // already be. The reference is clamped because decoded Vorbis can go past full scale while the
    // mix stays within -1 to 1. A failed ASSERT leaves the lambda only, and the test goes on.
    auto expectSamplesFrom = [&](std::size_t first) {
        std::vector<float> out(2 * 10000);  // across two of the decoder's blocks
        audio.mix(out);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], std::clamp(reference[2 * first + i], -1.0f, 1.0f), 1e-6f)
                << "frame " << first + i / 2;
        }
    };
    expectSamplesFrom(0);
    expectSamplesFrom(10000);
    audio.update(0.0);
    audio.update(30.0);  // a jump: the virtual backend moves the playhead by 30 s
    // 30 s at 44100 are 1323000 frames, added to the 20000 already mixed, so the stream must
    // continue at exactly frame 1343000.
    expectSamplesFrom(20000 + 30 * 44100);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// Mixed at another rate than its own, a streamed track sounds exactly as the same samples held
// in memory: the stream is read frame by frame as the resampling walks it.
TEST(AudioClipLoader, AStreamedTrackResampledMixesAsItsDecodedSamplesWould) {
    const auto file = test::shortestTrack();
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    Log log;
    auto streamed = loadAudioClip(file, log);
    ASSERT_NE(streamed, nullptr);
    ASSERT_TRUE(streamed->isStreamed());
    // Has the same rate, channels and samples as the streamed clip, so the two differ only in
    // where the samples are held.
    auto decoded = std::make_shared<const AudioClip>("decoded", streamed->sampleRate(), 2,
                                                     decodedWhole(file, streamed->frames()));
    // An empty decode would leave nothing to compare with, so it stops the test here.
    ASSERT_FALSE(decoded->samples().empty());

    // Each call builds its own system and voice, so both clips start at frame 0 with no state
    // carried over from the other.
    auto mixOf = [&](std::shared_ptr<const AudioClip> clip) {
        AudioSystemSettings settings;
        // Differs from the 44100 of the track on purpose: each output frame moves 0.91875 source
        // frames on, so the 12 buffers of 1024 walk through about 11290 source frames.
        settings.sampleRate = 48000;
        AudioSystem audio(log, settings);
        AudioVoice voice(audio);
        voice.setClip(std::move(clip));
        voice.play();
        std::vector<float> out;
        for (int buffer = 0; buffer < 12; ++buffer) {  // across the decoder's blocks
            std::vector<float> part(2 * 1024);
            audio.mix(part);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    // Exact equality, with no tolerance: both clips must go through the same arithmetic on the
    // same values.
    EXPECT_EQ(mixOf(streamed), mixOf(decoded));
}

TEST(AudioClipLoader, AStreamedTrackDamagedPastItsStartPlaysOnInSilence) {
    const auto file = test::shortestTrack();
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    struct Damage {
        const char* what;
        std::size_t from;
        std::size_t length;
        std::uint8_t value;
    };
    // The damage starts at the middle or near the end and leaves the headers whole, so a clip can
    // still be made and the damage is met only during playback.
    const std::size_t half = bytes.size() / 2;
    for (const Damage& d : {Damage{"zeros in the middle", half, 60000, 0},
                            Damage{"noise in the middle", half, 60000, 0x5a},
                            Damage{"zeros near the end", bytes.size() - 9000, 8000, 0}}) {
        std::vector<std::uint8_t> damaged = bytes;
        // fill_n checks no bounds, so each range must fit in the file; for the two middle cases
        // the track needs at least 120000 bytes.
        std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(d.from), d.length, d.value);
        Log log;
        auto clip = decodeAudioClip("damaged", damaged, log, d.what);
        ASSERT_NE(clip, nullptr) << d.what;
        AudioSystemSettings settings;
        settings.sampleRate = 44100;
        AudioSystem audio(log, settings);
        AudioVoice voice(audio);
        voice.setClip(clip);
        voice.play();
        // Room for one second of stereo, so each turn of the loop below plays one second.
        std::vector<float> out(2 * 44100);
        bool finite = true;
        // The limit of 65 is above the track's length of about 61 seconds: a voice that never ends
        // fails the expectation below and does not hang the test.
        for (int second = 0; second < 65 && voice.isPlaying(); ++second) {
            audio.mix(out);
            finite = finite &&
                     std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); });
        }
        EXPECT_TRUE(finite) << d.what;
        EXPECT_FALSE(voice.isPlaying()) << d.what << ": the track ends at its stated length";
    }
}

TEST(AudioClipLoader, BadFilesLogOneErrorAndGiveNoClip) {
    for (const auto& bad : badFiles) {
        SCOPED_TRACE(bad.what);
        TempDir dir;
        // Even the WAV cases are written under this name, which works because the loader goes by
        // content.
        const auto path = dir.path() / "bad.ogg";
        test::writeFile(path, bad.bytes());
        Log log;
        EXPECT_EQ(loadAudioClip(path, log), nullptr);
        // ASSERT, since the first entry is read next. Exactly one entry also means that a failure
        // is not reported twice.
        ASSERT_EQ(log.entries().size(), 1u);
        const LogEntry& line = log.entries()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.message.find("Cannot load audio clip: "), std::string::npos);
        EXPECT_NE(line.message.find(bad.reason), std::string::npos) << line.message;
        EXPECT_EQ(line.context, path.string());
    }
}

TEST(AudioClipLoader, MissingFileOrFolderLogsAnError) {
    TempDir dir;
    // The second path is the folder itself: it exists but is no file to read, and must give the
    // same message as an absent one.
    for (const auto& path : {dir.path() / "absent.ogg", dir.path()}) {
        Log log;
        EXPECT_EQ(loadAudioClip(path, log), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot load audio clip: no such file"));
    }
}

TEST(AudioClipLoader, EveryCutOfAnOggFileIsSafe) {
    // Damage anywhere in the stream: either a shorter clip or a logged error, never a crash.
    const auto whole = oggFixture();
    // Starts with empty input; the step of 97 bytes spreads the cuts over headers and audio data
    // without trying each length.
    for (std::size_t size = 0; size < whole.size(); size += 97) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        Log log;
        auto clip = decodeAudioClip("cut", cut, log, "memory");
        if (clip) {
            // The whole tone lasts about 0.5 s, so a cut may give less but must not claim more.
            EXPECT_LE(clip->length(), 0.51);
        } else {
            // A refused cut must leave exactly one error, so that no failure is silent; the size
            // is printed to find the cut again.
            EXPECT_EQ(log.count(LogLevel::Error), 1u) << size;
        }
    }
}

}  // namespace
}  // namespace engine
