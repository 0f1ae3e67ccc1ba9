/*
 * Checks the mixer as plain arithmetic, without voices or a device. Groups form a tree, named
 * parameters hold volumes in decibels, and a group's gain is the product of its own gain and those
 * of its ancestors. Setting a parameter clamps or refuses the value, and later gain() calls
 * reflect it. Trees that break the naming or ordering rules are refused by the constructor.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(AudioMixer, DefaultTreeIsMasterOverMusicAndSfx) {
    AudioMixer mixer;
    ASSERT_EQ(mixer.groupCount(), 3u);
    // The root has id 0, and names are matched by case, so "sfx" is not found below.
    EXPECT_EQ(mixer.findGroup("Master"), 0);
    EXPECT_TRUE(mixer.findGroup("Music"));
    EXPECT_TRUE(mixer.findGroup("SFX"));
    EXPECT_FALSE(mixer.findGroup("sfx"));
    for (const char* name : {"MasterVolume", "MusicVolume", "SfxVolume"}) {
        // Starts at a value no parameter has, so reading 0 proves that getFloat wrote to it.
        float db = 42.0f;
        EXPECT_TRUE(mixer.getFloat(name, db)) << name;
        EXPECT_EQ(db, 0.0f) << name;
    }
}

// A failed read must leave the caller's variable alone, here at 7. NaN is refused even for a known
// parameter, which then still reads as its initial 0.
TEST(AudioMixer, UnknownParametersAreRefusedAndChangeNothing) {
    AudioMixer mixer;
    float db = 7.0f;
    EXPECT_FALSE(mixer.setFloat("Volume", -10.0f));
    EXPECT_FALSE(mixer.getFloat("Volume", db));
    EXPECT_EQ(db, 7.0f);
    EXPECT_FALSE(mixer.setFloat("", -10.0f));
    EXPECT_FALSE(mixer.setFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer.getFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
}

TEST(AudioMixer, ParametersAreClampedToTheMixerRange) {
    struct Case {
        float set;
        float read;
    };
    // The range is -80 to 20 dB. Negative infinity is clamped to -80 like any other low value,
    // unlike NaN, which is refused.
    for (Case c : {Case{-6.02f, -6.02f}, Case{6.02f, 6.02f}, Case{-200.0f, -80.0f},
                   Case{40.0f, 20.0f}, Case{-std::numeric_limits<float>::infinity(), -80.0f}}) {
        AudioMixer mixer;
        float db = 0.0f;
        ASSERT_TRUE(mixer.setFloat("SfxVolume", c.set));
        ASSERT_TRUE(mixer.getFloat("SfxVolume", db));
        EXPECT_FLOAT_EQ(db, c.read) << c.set;
    }
}

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10 to the power of dB / 20, so -20 gives 0.1 and 20 gives 10. At -80 and below it is
    // zero, not the 0.0001 of the formula, while -79.9 still follows the curve.
    for (Case c : {Case{0.0f, 1.0f}, Case{-80.0f, 0.0f}, Case{-120.0f, 0.0f}, Case{-20.0f, 0.1f},
                   Case{20.0f, 10.0f}, Case{-6.0206f, 0.5f}, Case{-79.9f, 1.0116e-4f}}) {
        // The tolerance is a thousandth of the expected gain; the small constant keeps it above
        // zero where that gain is 0.
        EXPECT_NEAR(AudioMixer::decibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db;
    }
}

TEST(AudioMixer, GroupGainIncludesEveryAncestor) {
    AudioMixer mixer;
    const AudioGroupId music = *mixer.findGroup("Music");
    const AudioGroupId sfx = *mixer.findGroup("SFX");
    mixer.setFloat("MasterVolume", -6.0206f);
    mixer.setFloat("MusicVolume", -20.0f);
    // The master is at 0.5 and music adds 0.1, so music ends at 0.05; sfx, left at 0 dB, keeps the
    // master's 0.5.
    EXPECT_NEAR(mixer.gain(0), 0.5f, 1e-4f);
    EXPECT_NEAR(mixer.gain(music), 0.05f, 1e-4f);
    EXPECT_NEAR(mixer.gain(sfx), 0.5f, 1e-4f);
    mixer.setFloat("MasterVolume", -80.0f);
    EXPECT_EQ(mixer.gain(sfx), 0.0f);
    // The default groups have ids 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(mixer.gain(3), std::out_of_range);
}

TEST(AudioMixer, CustomTrees) {
    // An empty parent marks the root, and an empty parameter name leaves a group without a volume
    // control. Chat therefore gets 1 * 0.1 * 0.1 = 0.01.
    AudioMixer mixer({{.name = "Root", .parent = "", .volumeParameter = ""},
                      {.name = "Voices", .parent = "Root", .volumeParameter = "VoiceVolume"},
                      {.name = "Chat", .parent = "Voices", .volumeParameter = "ChatVolume"}});
    mixer.setFloat("VoiceVolume", -20.0f);
    mixer.setFloat("ChatVolume", -20.0f);
    EXPECT_NEAR(mixer.gain(*mixer.findGroup("Chat")), 0.01f, 1e-5f);
    // The default parameter names are not built in; a custom tree has just those it declares.
    EXPECT_FALSE(mixer.setFloat("MasterVolume", 0.0f));

    using Groups = std::vector<AudioGroupSettings>;
    // Refused in turn: no groups, a first group with a parent, a child listed before its parent, a
    // repeated group name, and a parameter shared by two groups. The third tree would be valid
    // with B listed before C.
    for (const Groups& bad : {
             Groups{},
             Groups{{.name = "A", .parent = "B", .volumeParameter = ""}},
             Groups{{.name = "A", .parent = "", .volumeParameter = ""},
                    {.name = "C", .parent = "B", .volumeParameter = ""},
                    {.name = "B", .parent = "A", .volumeParameter = ""}},
             Groups{{.name = "A", .parent = "", .volumeParameter = ""},
                    {.name = "A", .parent = "A", .volumeParameter = ""}},
             Groups{{.name = "A", .parent = "", .volumeParameter = "V"},
                    {.name = "B", .parent = "A", .volumeParameter = "V"}},
         }) {
        EXPECT_THROW(AudioMixer{bad}, std::invalid_argument);
    }
}

}  // namespace
}  // namespace engine
