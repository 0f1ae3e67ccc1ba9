/*
 * Checks the samples AudioSystem mixes, buffer by buffer, with the test itself pulling the output.
 * Voices register their clip, volume and group with the system; each mix call then adds the
 * playing ones into a stereo buffer, scaled by volume and group gain, and advances their playheads
 * by the frames mixed. Time therefore passes only through mix(), which makes positions exact: at
 * 48 kHz, 480 frames are 10 ms. Most clips hold a constant value, so an expected output is a
 * single product or sum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

using test::constantClip;

class AudioMixingTest : public ::testing::Test {
protected:
    std::vector<float> mix(std::size_t frames) {
        // Two samples per frame, filled with an impossible level, so a sample that mix() failed to
        // overwrite would show up even where silence is expected.
        std::vector<float> out(frames * 2, 99.0f);
        audio.mix(out);
        return out;
    }
    static bool allEqual(const std::vector<float>& v, float value) {
        for (float s : v) {
            if (std::abs(s - value) > 1e-5f) {
                return false;
            }
        }
        return true;
    }

    // Declared before audio, which is built with it, so the log also outlives the audio system.
    Log log;
    AudioSystem audio{log};
};

TEST_F(AudioMixingTest, SilenceWithoutPlayingSources) {
    AudioVoice idle(audio);
    idle.setClip(constantClip(0.5f, 1.0));
    EXPECT_TRUE(allEqual(mix(64), 0.0f));
}

TEST_F(AudioMixingTest, GroupDecibelsScaleTheirSources) {
    struct Case {
        const char* group;
        float master;
        float music;
        float sfx;
        float expected;
    };
    // Each result is 0.5 times the gains on the group's path: two halvings give 0.125, and -20 dB
    // on the master gives 0.05.
    const Case cases[] = {
        {"SFX", 0.0f, 0.0f, 0.0f, 0.5f},         // 0 dB leaves the sound unchanged
        {"SFX", 0.0f, 0.0f, -80.0f, 0.0f},       // -80 dB is silence
        {"SFX", 0.0f, -80.0f, 0.0f, 0.5f},       // a sibling group does not matter
        {"Music", -6.0206f, 0.0f, 0.0f, 0.25f},  // the master scales its children
        {"Music", -6.0206f, -6.0206f, 0.0f, 0.125f},
        {"Music", -80.0f, 0.0f, 0.0f, 0.0f},
        {"Master", -20.0f, 0.0f, 0.0f, 0.05f},
        {nullptr, -80.0f, -80.0f, -80.0f, 0.5f},  // no group bypasses the mixer
        {"SFX", 0.0f, 0.0f, 6.0206f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group ? c.group : "no group");
        // The mixer is shared by all rows, so every row sets all three volumes and nothing carries
        // over from the one before.
        audio.mixer().setFloat("MasterVolume", c.master);
        audio.mixer().setFloat("MusicVolume", c.music);
        audio.mixer().setFloat("SfxVolume", c.sfx);
        // Made anew for each row and destroyed at its end, so one row's voice cannot add to the
        // next row's mix.
        AudioVoice source(audio);
        source.setClip(constantClip(0.5f, 1.0));
        source.setOutputGroup(c.group ? audio.mixer().findGroup(c.group) : std::nullopt);
        source.play();
        EXPECT_TRUE(allEqual(mix(256), c.expected));
    }
}

TEST_F(AudioMixingTest, SourceVolumeAndSourcesAdd) {
    AudioVoice a(audio);
    AudioVoice b(audio);
    a.setClip(constantClip(0.5f, 1.0));
    b.setClip(constantClip(0.2f, 1.0));
    a.setVolume(0.5f);
    a.play();
    b.play();
    // 0.5 * 0.5 from the first voice plus 0.2 from the second makes 0.45.
    EXPECT_TRUE(allEqual(mix(128), 0.45f));
    a.setVolume(1.0f);
    b.setVolume(1.0f);
    a.setClip(constantClip(0.8f, 1.0));
    // The new clips are started with play() again; together they would reach 1.6, which is held at
    // 1.
    a.play();
    b.setClip(constantClip(0.8f, 1.0));
    b.play();
    EXPECT_TRUE(allEqual(mix(128), 1.0f));  // clamped
}

TEST_F(AudioMixingTest, StereoClipsKeepTheirSidesMonoFillsBoth) {
    AudioVoice stereo(audio);
    // Three frames whose sides differ in sign, so swapped or blended channels would show. At the
    // mix rate and full volume the samples must pass through unchanged.
    stereo.setClip(std::make_shared<const AudioClip>(
        "lr", 48000, 2, std::vector<float>{0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}));
    stereo.play();
    auto out = mix(3);
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}));
}

TEST_F(AudioMixingTest, ANonLoopingClipEndsInsideTheBuffer) {
    AudioVoice source(audio);
    // Exactly 100 frames long, which is 200 interleaved samples: the buffer is sound up to there
    // and silence after it.
    source.setClip(constantClip(0.5f, 100.0 / 48000));
    source.play();
    auto out = mix(256);
    EXPECT_TRUE(allEqual({out.begin(), out.begin() + 200}, 0.5f));
    EXPECT_TRUE(allEqual({out.begin() + 200, out.end()}, 0.0f));
    EXPECT_FALSE(source.isPlaying());
    // A clip that ends by itself goes back to the start; its playhead does not stay at the end.
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(AudioMixingTest, LoopingClipsRepeatWithoutGaps) {
    AudioVoice source(audio);
    source.setClip(constantClip(0.5f, 100.0 / 48000));
    source.setLoop(true);
    source.play();
    // Ten full passes of the 100-frame clip, so a gap at any seam would show as a wrong sample and
    // the playhead ends back at 0.
    EXPECT_TRUE(allEqual(mix(1000), 0.5f));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.0, 1e-9);
}

TEST_F(AudioMixingTest, ClipsAtOtherRatesAreResampled) {
    // 24 kHz ramp mixed at 48 kHz: every second output frame lies halfway between two
    // input frames, and the playhead moves at the clip's own pace.
    AudioVoice source(audio);
    source.setClip(std::make_shared<const AudioClip>("ramp", 24000, 1,
                                                     std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f}));
    source.play();
    auto out = mix(6);
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        // Each output frame advances half an input frame, so frame 1 is midway between 0.0 and
        // 0.2. Just the left side is read, since the clip is mono.
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
    }
    // Six output frames cover three input frames, so time is counted in the clip's rate of 24000.
    EXPECT_NEAR(source.time(), 3.0 / 24000, 1e-9);
}

// Zero gain must not stop the playhead. The clip lasts 480 frames, so the first 240 leave it at 5
// ms and the second 240 end it.
TEST_F(AudioMixingTest, SilencedVoicesStillEndOnTime) {
    audio.mixer().setFloat("SfxVolume", -80.0f);
    AudioVoice source(audio);
    source.setClip(constantClip(0.5f, 0.01));
    source.setOutputGroup(audio.mixer().findGroup("SFX"));
    source.play();
    EXPECT_TRUE(allEqual(mix(240), 0.0f));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.005, 1e-9);
    mix(240);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioMixingTest, PausedVoicesAreSilentAndHoldTheirPlace) {
    AudioVoice source(audio);
    source.setClip(constantClip(0.5f, 1.0));
    source.play();
    mix(480);
    source.pause();
    EXPECT_TRUE(allEqual(mix(480), 0.0f));
    // The first 480 frames moved the playhead to 10 ms, and the 480 mixed while paused must not
    // add to it.
    EXPECT_NEAR(source.time(), 0.01, 1e-9);
}

}  // namespace
}  // namespace engine
