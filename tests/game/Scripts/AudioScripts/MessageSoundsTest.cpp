/*
 * Enables an object that carries MessageSounds and watches the audio source it plays through, with
 * the volume coming from the stored SfxVolume. build() leaves the object inactive, so a test can
 * change the store or the component before the first enable triggers playback.
 */
#include "Scripts/AudioScripts/MessageSounds.h"

#include "GameFixture.h"
#include "Scripts/SettingsPrefs.h"

namespace {

using gametest::GameFixture;

// 8000 samples at 8000 Hz last one second, which the run times below rely on.
std::shared_ptr<const engine::AudioClip> beep() {
    return std::make_shared<engine::AudioClip>("beep", 8000, 1, std::vector<float>(8000, 0.5f));
}

class MessageSoundsTest : public GameFixture {
protected:
    engine::Ref<engine::SceneObject> message;
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<const engine::AudioClip> clip = beep();

    void build(bool withPrefs = true) {
        scene("Chat", [this, withPrefs](engine::Engine& e) {
            if (withPrefs) {
                e.createObject("Prefs").addComponent<SettingsPrefs>();
            }
            source = e.createObject("Speaker").addComponent<engine::AudioSource>();
            message = e.createObject("Message");
            // Inactive before the component is added, so that its references are set by the time
            // it is first enabled.
            message->setActive(false);
            auto& sounds = message->addComponent<MessageSounds>();
            sounds.musicSource = source;
            sounds.clip = clip;
        });
    }
};

TEST_F(MessageSoundsTest, EachEnablePlaysAtTheStoredEffectsVolumeWithoutRestartingAPlayingSound) {
    store().setFloat("SfxVolume", 0.4f);
    build();
    source->setLoop(true);
    message->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FALSE(source->loop());
    run(0.5);
    message->setActive(false);
    store().setFloat("SfxVolume", 0.0f);
    message->setActive(true);
    EXPECT_GT(source->time(), 0.4) << "still the first play";
    EXPECT_FLOAT_EQ(source->volume(), 0.0f) << "the volume changes all the same";
    // 0.5 and 0.6 seconds add up to more than the one-second clip; a restart at the second enable
    // would still be sounding.
    run(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MessageSoundsTest, MissingPartsDoNothingAndMissingPrefsIsANullReference) {
    build(false);
    // Without a clip the enable ends before the preferences are needed, so their absence raises no
    // error; with the clip back, the same absence stops it before playing.
    message->getComponent<MessageSounds>()->clip = nullptr;
    message->setActive(true);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(log().contains(engine::LogLevel::Error, "NullReferenceError"));

    message->setActive(false);
    message->getComponent<MessageSounds>()->clip = clip;
    message->setActive(true);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), clip) << "the clip is set before the volume fails";
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "NullReferenceError"));
}

}  // namespace
