/*
 * Pins down the playback rules of a single voice: when a clip ends, how pause, stop, loop and a
 * change of clip act on the playhead, and what copies and moves carry along. Each test sets a
 * clip, gives the audio system a starting time, plays, and then passes later absolute times to
 * update. The playhead follows the difference between those times, so results are exact and need
 * no waiting.
 */
#include "engine/audio/AudioVoice.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"

namespace engine {
namespace {

using test::constantClip;

class AudioVoiceTest : public ::testing::Test {
protected:
    Log log;
    // The order of these members matters: the system uses the log and the voice uses the system,
    // and destruction runs in reverse, so the voice goes first.
    AudioSystem audio{log};
    AudioVoice source{audio};
    std::shared_ptr<const AudioClip> oneSecond = constantClip(0.5f, 1.0, 8000);
};

TEST_F(AudioVoiceTest, StartsAsAFreshComponent) {
    EXPECT_EQ(source.clip(), nullptr);
    EXPECT_EQ(source.volume(), 1.0f);
    EXPECT_FALSE(source.loop());
    EXPECT_FALSE(source.outputGroup());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(AudioVoiceTest, ClipEndsAfterItsLength) {
    source.setClip(oneSecond);
    // The clock starts at 10 rather than 0 to show that the playhead counts from play, not from
    // the clock's origin.
    audio.update(10.0);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    audio.update(10.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
    audio.update(10.999);
    EXPECT_TRUE(source.isPlaying());
    // The end itself counts as finished: at 10.999 the voice still plays, at 11.0 it has stopped
    // and its time is back at 0.
    audio.update(11.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
    audio.update(12.0);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioVoiceTest, PauseHoldsThePlayheadUntilUnPause) {
    source.setClip(oneSecond);
    audio.update(0.0);
    source.play();
    audio.update(0.3);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    audio.update(5.0);
    EXPECT_NEAR(source.time(), 0.3, 1e-9);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    // The 4.7 s spent paused do not count: 0.3 before the pause plus 0.2 after it give 0.5.
    audio.update(5.2);
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
    audio.update(5.7);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioVoiceTest, LoopingWrapsAndKeepsPlaying) {
    source.setClip(oneSecond);
    source.setLoop(true);
    audio.update(0.0);
    source.play();
    // Two whole passes of the 1 s clip drop out of 2.25, leaving 0.25.
    audio.update(2.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 1e-9);
    source.setLoop(false);
    // Without the loop the voice finishes the current pass: 0.25 plus 0.75 reaches the end.
    audio.update(3.0);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioVoiceTest, TransportRules) {
    source.setClip(oneSecond);
    audio.update(0.0);

    source.unPause();  // a stopped source does not start
    EXPECT_FALSE(source.isPlaying());
    // If pause left a mark on a stopped voice, the unPause after it would start playback.
    source.pause();  // nor does a stopped source become paused
    source.unPause();
    EXPECT_FALSE(source.isPlaying());

    source.play();
    audio.update(0.4);
    source.play();  // play starts over, also while playing
    EXPECT_EQ(source.time(), 0.0);
    audio.update(0.6);
    source.pause();
    source.play();  // and while paused
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);

    audio.update(0.9);
    source.pause();
    source.stop();  // stop clears the pause
    source.unPause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
}

TEST_F(AudioVoiceTest, AnotherClipStopsTheSourceTheSameClipDoesNot) {
    source.setClip(oneSecond);
    audio.update(0.0);
    source.play();
    audio.update(0.25);
    // Setting the clip already in use leaves the playhead alone; only a different one stops the
    // voice.
    source.setClip(oneSecond);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 1e-9);
    source.setClip(constantClip(0.1f, 1.0));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
    source.play();
    source.setClip(nullptr);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioVoiceTest, NothingPlaysWithoutAClip) {
    source.play();
    EXPECT_FALSE(source.isPlaying());
    // A clip without samples counts as nothing to play, just like a null clip.
    source.setClip(std::make_shared<const AudioClip>("empty", 8000, 1, std::vector<float>{}));
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioVoiceTest, VolumeIsClampedIntoZeroToOne) {
    // NaN has a pair of its own because it fails every ordering comparison, so a plain clamp would
    // let it through; it must read as 0.
    for (auto [set, read] : {std::pair{0.5f, 0.5f}, std::pair{1.5f, 1.0f}, std::pair{-0.5f, 0.0f},
                             std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        source.setVolume(set);
        EXPECT_EQ(source.volume(), read) << set;
    }
}

TEST_F(AudioVoiceTest, TimeGoingBackwardsMovesNothing) {
    source.setClip(oneSecond);
    audio.update(5.0);
    source.play();
    // The step back must not become the new reference point. If it did, the next update would add
    // 1.25 s instead of 0.25 and run past the end of the clip.
    audio.update(4.0);
    audio.update(5.25);
    EXPECT_NEAR(source.time(), 0.25, 1e-9);
}

TEST_F(AudioVoiceTest, CopiesGetTheirOwnStoppedVoice) {
    source.setClip(oneSecond);
    source.setVolume(0.25f);
    source.setLoop(true);
    source.setOutputGroup(audio.mixer().findGroup("SFX"));
    audio.update(0.0);
    source.play();
    {
        AudioVoice copy = source;
        // Voices are counted while they exist, playing or not: the copy has not been started here.
        EXPECT_EQ(audio.voiceCount(), 2u);
        EXPECT_EQ(copy.clip(), oneSecond);
        EXPECT_EQ(copy.volume(), 0.25f);
        EXPECT_TRUE(copy.loop());
        EXPECT_EQ(copy.outputGroup(), audio.mixer().findGroup("SFX"));
        EXPECT_FALSE(copy.isPlaying());
        copy.play();
        audio.update(0.5);
    }
    // The copy leaves the system when its scope ends, while the original plays on undisturbed.
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
}

TEST_F(AudioVoiceTest, MovedSourceKeepsPlayingAndDestroyingStopsIt) {
    source.setClip(oneSecond);
    audio.update(0.0);
    source.play();
    AudioVoice moved = std::move(source);
    EXPECT_TRUE(moved.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 1u);
    // A moved-from voice has nothing left to control, so using it throws instead of being ignored.
    EXPECT_THROW(source.play(), std::logic_error);  // NOLINT(bugprone-use-after-move)
    {
        AudioVoice doomed(audio);
        doomed.setClip(oneSecond);
        doomed.play();
        EXPECT_EQ(audio.voiceCount(), 2u);
    }
    EXPECT_EQ(audio.voiceCount(), 1u);
    // Assigning a new voice makes the emptied variable usable again; it is counted next to the
    // moved one.
    source = AudioVoice(audio);
    EXPECT_EQ(audio.voiceCount(), 2u);
}

TEST_F(AudioVoiceTest, ForeignGroupIdsAreRefused) {
    EXPECT_THROW(source.setOutputGroup(7), std::out_of_range);
    EXPECT_FALSE(source.outputGroup());
}

}  // namespace
}  // namespace engine
