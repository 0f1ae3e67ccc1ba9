/*
 * Drives a settings screen through its sliders and toggles and checks what reaches the mixer, the
 * canvas scaler, the dialogue speeds, the window mode and the store. build() makes the screen in a
 * phone scene and runs one frame; a test then moves a control, or edits the store or window mode
 * and calls reopen() to run the enable step again. Slider handlers are bound in the scene builder,
 * but the full-screen listener is not there at the first enable, so first and later enables
 * differ.
 */
#include "Scripts/SettingsMenu.h"

#include <functional>

#include "PhoneScene.h"
#include "Scripts/FlushedStore.h"
#include "Scripts/SuperFastToggle.h"
#include "engine/audio/AudioMixer.h"

namespace {

using engine::FullScreenMode;
using engine::Ref;
namespace ui = engine::ui;

/// A settings screen as the game's scenes make it: each slider bound to its handler, the
/// full-screen toggle inside its own option object, and the super-fast toggle found by tag.
class SettingsMenuTest : public gametest::PhoneFixture {
protected:
    Ref<engine::SceneObject> screen, fullScreenOption;
    Ref<SettingsMenu> menu;
    Ref<ui::Slider> master, music, sfx, scale, speed;
    // decoy fills the menu's superFastToggle field until the tag lookup replaces it, which tells a
    // found toggle from a hand-set one.
    Ref<ui::Toggle> fullscreen, superFast, decoy;

    /// `adjust` runs after the screen is made and before any hook.
    void build(const std::function<void(SettingsMenu&)>& adjust = {}) {
        buildPhone([this, adjust](engine::Engine& e) {
            auto& display = e.activeScene()
                                .find("Dialogue Manager")
                                ->getComponent<engine::DialogueManager>()
                                ->displaySettings;
            // 50 is none of the speeds the tests here expect, so a handler that leaves the speed
            // alone cannot pass by luck.
            display.subtitleCharsPerSecond = 50.0;
            display.playerSubtitleCharsPerSecond = 50.0;

            screen = ui::makePanel(*canvas, {.name = "Settings"}).object();
            auto& m = screen->addComponent<SettingsMenu>();
            menu = m;
            master = ui::makeSlider(*screen, {.name = "Master"});
            music = ui::makeSlider(*screen, {.name = "Music"});
            sfx = ui::makeSlider(*screen, {.name = "Sfx", .maxValue = 2.0f});
            // Wider than 0 to 1 at both ends, so that -0.5 and 1.3 reach the handler and its own
            // clamping is tested, not the slider's.
            scale = ui::makeSlider(*screen, {.name = "Scale", .minValue = -1.0f, .maxValue = 2.0f});
            speed = ui::makeSlider(*screen, {.name = "Speed", .maxValue = 2.0f});
            master->onValueChanged.bind(m, &SettingsMenu::MasterVolumeChanged);
            music->onValueChanged.bind(m, &SettingsMenu::MusicVolumeChanged);
            sfx->onValueChanged.bind(m, &SettingsMenu::SfxVolumeChanged);
            scale->onValueChanged.bind(m, &SettingsMenu::UiScaleChanged);
            speed->onValueChanged.bind(m, &SettingsMenu::charSpeedChanged);
            fullScreenOption = ui::makePanel(*screen, {.name = "Fullscreen Option"}).object();
            fullscreen = ui::makeToggle(*fullScreenOption, {.name = "Fullscreen"});
            auto& superFastBox = ui::makeToggle(*screen, {.name = "Superfast"});
            superFastBox.object().setTag("Superfast");
            superFastBox.object().addComponent<SuperFastToggle>().superFastToogle = superFastBox;
            superFast = superFastBox;
            decoy = ui::makeToggle(*screen, {.name = "Decoy"});

            m.masterVolumeSlider = master;
            m.musicVolumeSlider = music;
            m.sfxVolumeSlider = sfx;
            m.uiSlider = scale;
            m.typeWriterSlider = speed;
            m.fullScreenHideForAndroid = fullScreenOption;
            m.canvas = Ref<ui::Canvas>(canvas);
            m.ourMixer = &audio().mixer();
            m.fullscreenToggle = fullscreen;
            m.superFastToggle = decoy;
            if (adjust) {
                adjust(m);
            }
        });
        // The frame lets the components start; the full-screen toggle's listener works from then
        // on.
        frame();
    }
    void reopen() {
        screen->setActive(false);
        screen->setActive(true);
    }
    float mixer(const char* name) {
        // 99 lies outside the levels expected here, so a call that leaves v unset fails the check
        // instead of reading as 0 dB.
        float v = 99;
        audio().mixer().getFloat(name, v);
        return v;
    }
    float height() {
        return canvas->object().getComponent<ui::CanvasScaler>()->referenceResolution.y;
    }
    double npcSpeed() { return runtime().displaySettings.subtitleCharsPerSecond; }
    double pcSpeed() { return runtime().displaySettings.playerSubtitleCharsPerSecond; }
};

// The level is 20 * log10(value): 0.5 gives 20 * -0.30103 = -6.0206 dB, and 2.0 gives +6.0206.
// Zero has no logarithm and must give the same -80 dB as 0.0001.
TEST_F(SettingsMenuTest, VolumeSlidersStoreTheRawValueAndFeedTheMixerInDecibels) {
    build();
    struct Case {
        Ref<ui::Slider>* slider;
        const char* key;
        float value;
        float decibels;
    };
    const Case cases[] = {
        {&master, "MasterVolume", 0.0f, -80.0f},   {&master, "MasterVolume", 0.0001f, -80.0f},
        {&master, "MasterVolume", 0.5f, -6.0206f}, {&master, "MasterVolume", 1.0f, 0.0f},
        {&music, "MusicVolume", 0.25f, -12.0412f}, {&sfx, "SfxVolume", 2.0f, 6.0206f},
    };
    for (const Case& c : cases) {
        // Moving the slider off the value first makes the second setValue a real change even where
        // the slider already rests there.
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        (*c.slider)->setValue(c.value + 0.01f);
        (*c.slider)->setValue(c.value);
        EXPECT_NEAR(mixer(c.key), c.decibels, 1e-3);
        EXPECT_EQ(store().getFloat(c.key, -1.0f), c.value);
        EXPECT_EQ(gametest::FlushedStore(store()).store.getFloat(c.key, -1.0f), c.value);
    }
}

// The height is 450 + 300 * scale, with the scale held to 0..1: 0.25 gives 525, while 1.3 counts
// as 1, gives 750 and is stored as 1.
TEST_F(SettingsMenuTest, TheUiScaleIsClampedWhenStoredAndGivesTheReferenceHeight) {
    build();
    struct Case {
        float value;
        float stored;
        float height;
    };
    const Case cases[] = {
        {1.3f, 1.0f, 750.0f}, {0.0f, 0.0f, 450.0f}, {0.25f, 0.25f, 525.0f}, {-0.5f, 0.0f, 450.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        scale->setValue(c.value);
        EXPECT_FLOAT_EQ(height(), c.height);
        EXPECT_EQ(gametest::FlushedStore(store()).store.getFloat("scale", -1.0f), c.stored);
    }
    EXPECT_FLOAT_EQ(canvas->object().getComponent<ui::CanvasScaler>()->referenceResolution.x,
                    540.0f);
}

TEST_F(SettingsMenuTest, TheTextSpeedSetsBothTypewriterSpeedsAndStoresTheRawPosition) {
    build();
    struct Case {
        float value;
        double cps;
    };
    const Case cases[] = {{0.0f, 5.0}, {1.0f, 100.0}, {1.3f, 100.0}, {0.6f, 62.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        speed->setValue(c.value);
        EXPECT_NEAR(npcSpeed(), c.cps, 1e-4);
        EXPECT_NEAR(pcSpeed(), c.cps, 1e-4);
        EXPECT_EQ(gametest::FlushedStore(store()).store.getFloat("CharacterSpeed", -1.0f), c.value);
    }
}

// Switching super-fast off makes that toggle's own listener set the speeds from the stored
// position, so the check for 62 also shows that the new slider value wins over one stored before.
// The decoy is on too and must stay on.
TEST_F(SettingsMenuTest, ATextSpeedChangeSwitchesTheTaggedSuperFastToggleOff) {
    build();
    EXPECT_EQ(menu->superFastToggle.get(), superFast.get()) << "the tagged toggle replaces it";
    decoy->setIsOn(true);
    superFast->setIsOn(true);
    ASSERT_EQ(npcSpeed(), 999.0);
    speed->setValue(0.6f);
    EXPECT_FALSE(superFast->isOn());
    EXPECT_TRUE(decoy->isOn());
    EXPECT_NEAR(npcSpeed(), 62.0, 1e-4);
    EXPECT_NEAR(pcSpeed(), 62.0, 1e-4);
    EXPECT_EQ(store().getFloat("CharacterSpeed"), 0.6f);
}

// The tag decides alone: a tagged panel without a toggle empties the field, although build() had
// put the decoy in it, and the slider still works.
TEST_F(SettingsMenuTest, ATaggedObjectWithoutAToggleLeavesNoSuperFastToggle) {
    build([this](SettingsMenu&) {
        superFast->object().setTag("Untagged");
        ui::makePanel(*screen, {.name = "Tagged"}).object().setTag("Superfast");
    });
    EXPECT_TRUE(menu->superFastToggle.isMissing());
    speed->setValue(0.6f);
    EXPECT_NEAR(npcSpeed(), 62.0, 1e-4);
}

// On stores 1 and off stores 3. The second row is already full screen and still logs and stores;
// the third shows that a maximized window also becomes FullScreenWindow.
TEST_F(SettingsMenuTest, TheFullScreenToggleSwitchesTheWindowModeAndStoresIt) {
    struct Case {
        FullScreenMode before;
        bool on;
        FullScreenMode after;
        int stored;
        bool switchedLine;
    };
    const Case cases[] = {
        {FullScreenMode::Windowed, true, FullScreenMode::FullScreenWindow, 1, true},
        {FullScreenMode::FullScreenWindow, true, FullScreenMode::FullScreenWindow, 1, true},
        {FullScreenMode::MaximizedWindow, true, FullScreenMode::FullScreenWindow, 1, true},
        {FullScreenMode::FullScreenWindow, false, FullScreenMode::Windowed, 3, false},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        engine.application().setFullScreenMode(c.before);
        // Puts the toggle in the opposite state silently, so that the setIsOn below is a change
        // and runs the listener after the log is cleared.
        fullscreen->setIsOnWithoutNotify(!c.on);
        log().clear();
        fullscreen->setIsOn(c.on);
        EXPECT_EQ(engine.application().fullScreenMode(), c.after);
        EXPECT_EQ(gametest::FlushedStore(store()).store.getInt("FullscreenMode"), c.stored);
        EXPECT_EQ(log().contains("Switched to FullScreen"), c.switchedLine);
        EXPECT_TRUE(log().contains("Current Fullscreen Mode: "));
    }
}

// An empty store loads the defaults: volume 1, text position 0.2 and scale 0.5, which is 450 + 150
// = 600 high. The sliders start from 0.3 so that loading changes them and their handlers store the
// default.
TEST_F(SettingsMenuTest, ShowingTheScreenLoadsTheStoreAndBoundSlidersApplyItAgain) {
    build();
    master->setValue(0.3f);
    music->setValue(0.3f);
    store().deleteAll();
    // Flushed so that the 1.0 read back below can come from the reopening alone.
    store().flush();
    reopen();
    EXPECT_FLOAT_EQ(master->value(), 1.0f);
    EXPECT_EQ(gametest::FlushedStore(store()).store.getFloat("MasterVolume", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(mixer("MasterVolume"), 0.0f);
    EXPECT_FLOAT_EQ(scale->value(), 0.5f);
    EXPECT_FLOAT_EQ(height(), 600.0f);
    EXPECT_FLOAT_EQ(speed->value(), 0.2f);

    store().setFloat("SfxVolume", 0.4f);
    store().setFloat("scale", 0.7f);
    store().setFloat("CharacterSpeed", 0.9f);
    reopen();
    EXPECT_FLOAT_EQ(sfx->value(), 0.4f);
    EXPECT_FLOAT_EQ(scale->value(), 0.7f);
    EXPECT_FLOAT_EQ(speed->value(), 0.9f);
    EXPECT_NEAR(npcSpeed(), 90.5, 1e-4);
}

// The first enable sets the toggle from the window mode without storing anything. Once the
// listener is attached, a mode changed elsewhere flips the toggle at the next enable and is
// stored, here as 3 for Windowed.
TEST_F(SettingsMenuTest, TheToggleFollowsTheWindowModeAndFromTheSecondEnableStoresIt) {
    engine.application().setFullScreenMode(FullScreenMode::FullScreenWindow);
    build();
    EXPECT_TRUE(fullscreen->isOn());
    EXPECT_FALSE(store().hasKey("FullscreenMode")) << "no listener at the first enable";

    engine.application().setFullScreenMode(FullScreenMode::Windowed);
    reopen();
    EXPECT_FALSE(fullscreen->isOn());
    EXPECT_EQ(gametest::FlushedStore(store()).store.getInt("FullscreenMode"), 3);
}

// Hiding belongs to the enable step: the option is shown again by hand and must be hidden at the
// next reopen.
TEST_F(SettingsMenuTest, TheFullScreenOptionIsHiddenOnAndroidAndWebAtEveryEnable) {
    struct Case {
        engine::RuntimePlatform platform;
        bool optionShown;
    };
    const Case cases[] = {{engine::RuntimePlatform::Desktop, true},
                          {engine::RuntimePlatform::Android, false},
                          {engine::RuntimePlatform::WebPlayer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        engine.application().setPlatform(c.platform);
        engine.application().setFullScreenMode(FullScreenMode::Windowed);
        build();
        EXPECT_EQ(fullScreenOption->activeSelf(), c.optionShown);
        fullScreenOption->setActive(true);
        engine.application().setFullScreenMode(FullScreenMode::FullScreenWindow);
        reopen();
        EXPECT_EQ(fullScreenOption->activeSelf(), c.optionShown);
        EXPECT_TRUE(fullscreen->isOn()) << "the toggle still follows the window mode";
    }
}

// Gaps differ in effect: without a mixer the volume is still stored, but without the text-speed
// slider reference or the canvas the handler stores nothing, although the slider itself is bound
// and calls it.
TEST_F(SettingsMenuTest, MissingControlsAreSkippedAndMissingServicesStillStoreTheValue) {
    // Android is a platform where the option gets hidden, so the missing option object is noticed.
    engine.application().setPlatform(engine::RuntimePlatform::Android);
    build([](SettingsMenu& m) {
        m.ourMixer = nullptr;
        m.fullScreenHideForAndroid = nullptr;
        m.fullscreenToggle = nullptr;
        m.typeWriterSlider = nullptr;
        m.canvas = nullptr;
    });
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[SettingsMenu] no full-screen toggle"));
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "no full-screen option object"));

    master->setValue(0.5f);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[SettingsMenu] no mixer is set"));
    EXPECT_EQ(gametest::FlushedStore(store()).store.getFloat("MasterVolume"), 0.5f);
    EXPECT_FLOAT_EQ(mixer("MasterVolume"), 0.0f);

    store().deleteKey("scale");
    scale->setValue(1.0f);
    speed->setValue(1.0f);
    EXPECT_FALSE(store().hasKey("scale")) << "the UI scale needs the canvas";
    EXPECT_FALSE(store().hasKey("CharacterSpeed"));
    // The canvas was left as it was; a scale of 1.0 would have given 750.
    EXPECT_FLOAT_EQ(height(), 960.0f);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

// Switching the Dialogue Manager off inside the builder means the menu's hooks already run without
// a runtime.
TEST_F(SettingsMenuTest, WithoutARuntimeTheTextSpeedIsStillStored) {
    build([](SettingsMenu& m) {
        m.object().engine().activeScene().find("Dialogue Manager")->setActive(false);
    });
    speed->setValue(0.7f);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[SettingsMenu] no dialogue runtime"));
    EXPECT_EQ(gametest::FlushedStore(store()).store.getFloat("CharacterSpeed"), 0.7f);
}

}  // namespace
