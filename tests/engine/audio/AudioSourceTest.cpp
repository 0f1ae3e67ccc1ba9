/*
 * Drives the audio component on real scene objects. Settings made before play must show on the
 * component, a copy must take over clip and loop but not the playing state, and a play call from a
 * start hook without an audio system must end as a logged error. Time is passed to the audio
 * system by hand.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Player : Component {
    PHONESTORY_COMPONENT(Player)
public:
    Ref<AudioSource> source;
    void onStart() override { source->play(); }
};

TEST(AudioSourceComponent, SettingsMadeInTheSceneReachTheVoiceAndCopiesStartStopped) {
    Engine e;
    auto& audio = e.emplaceService<AudioSystem>(e.log());
    // Puts the audio clock at zero, so update(0.25) later moves the playhead by exactly 0.25 s.
    audio.update(0.0);
    auto& o = e.createObject("Speaker");
    auto& source = o.addComponent<AudioSource>();
    source.setClip(test::constantClip(0.5f, 1.0, 8000));
    source.setVolume(1.7f);
    source.setLoop(true);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    audio.update(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 1e-9);

    auto& copy = e.instantiate(o);
    auto* copied = copy.getComponent<AudioSource>();
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_TRUE(copied->loop());
    EXPECT_EQ(copied->clip(), source.clip());
}

TEST(AudioSourceComponent, PlayingWithoutAnAudioSystemIsANullReferenceInTheLog) {
    Engine e;
    auto& o = e.createObject("Speaker");
    auto& p = o.addComponent<Player>();
    // Set after addComponent yet still in time, because onStart first runs inside step.
    p.source = o.addComponent<AudioSource>();
    e.step(0.016);
    EXPECT_TRUE(e.log().contains(LogLevel::Error, "NullReferenceError"));
    EXPECT_FALSE(p.source->isPlaying());
}

}  // namespace
}  // namespace engine
