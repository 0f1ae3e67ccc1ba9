/*
 * Tests the button that wipes the stored keys and saved games and then puts the running scene back
 * to its defaults. build() assembles a scene with a settings screen, a wallpaper and the reset
 * component, and fillStore() adds data to be wiped. The order inside the reset matters to these
 * tests: the wipe comes first, then the settings panel reloads from the empty store, and the
 * wallpaper follows. Reloading can write some defaults back, so a key may exist again after a
 * reset.
 */
#include "Scripts/ResetGameState.h"

#include <string>

#include "PhoneScene.h"
#include "Scripts/Autosave.h"
#include "Scripts/SettingsMenu.h"
#include "Scripts/SettingsPrefs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Slider.h"

namespace {

namespace ui = engine::ui;
using engine::Ref;

// Makes a plain 4 x 4 sprite whose name is its identity; the tests tell wallpapers apart by name
// alone.
std::shared_ptr<const ui::Sprite> picture(const std::string& name) {
    auto sprite = ui::Sprite::fromTexture(ui::Texture::solid(name, 4, 4, ui::Color::white()));
    sprite->setName(name);
    return sprite;
}

class ResetGameStateTest : public gametest::PhoneFixture {
protected:
    /// A story scene named `name` with the dialogue runtime, the settings screen (sliders
    /// bound to their handlers, the full-screen toggle inside its option object), the
    /// wallpaper image showing "scene own" and the reset component with the three default
    /// pictures.
    void build(const std::string& name = "Thornlea Scene", bool withToggle = true) {
        scene(name, [this, withToggle](engine::Engine& e) {
            e.createObject("Prefs").addComponent<SettingsPrefs>();
            auto& manager =
                e.createObject("Dialogue Manager").addComponent<engine::DialogueManager>();
            manager.setDatabase(gametest::phoneStory());
            auto& canvas = ui::makeCanvas(e);
            auto& wallpaper = ui::makeImage(canvas, {.name = "Wallpaper", .sprite = sceneOwn});
            auto& settings = ui::makePanel(canvas, {.name = "Settings"}).object();
            auto& menu = settings.addComponent<SettingsMenu>();
            auto& master = ui::makeSlider(settings, {.name = "Master", .value = 1.0f});
            auto& scale = ui::makeSlider(settings, {.name = "Scale", .value = 0.5f});
            auto& speed = ui::makeSlider(settings, {.name = "Speed", .value = 0.2f});
            // With the handlers bound, a slider that moves during the reload also stores and
            // applies its value, as a user's drag would.
            master.onValueChanged.bind(menu, &SettingsMenu::MasterVolumeChanged);
            scale.onValueChanged.bind(menu, &SettingsMenu::UiScaleChanged);
            speed.onValueChanged.bind(menu, &SettingsMenu::charSpeedChanged);
            auto& option = ui::makePanel(settings, {.name = "Fullscreen Option"}).object();
            menu.masterVolumeSlider = master;
            menu.uiSlider = scale;
            menu.typeWriterSlider = speed;
            menu.canvas = Ref<ui::Canvas>(&canvas);
            menu.ourMixer = &audio().mixer();
            menu.fullScreenHideForAndroid = option;
            menu.fullscreenToggle = ui::makeToggle(option, {.name = "Fullscreen"});

            auto& r = e.createObject("Reset").addComponent<ResetGameState>();
            r.setting = settings;
            r.background = wallpaper;
            r.marrowgate = marrowgate;
            r.room = room;
            r.thornlea = thornlea;
            // The reset component holds its own reference to the toggle; leaving it unset does not
            // take the toggle away from the menu.
            if (withToggle) {
                r.fullscreenToggle = menu.fullscreenToggle;
            }
            reset = r;
            this->menu = menu;
            scaler = canvas.object().getComponent<ui::CanvasScaler>();
        });
        frame();
    }

    float mixer(const char* name) {
        // 99 is no level a test expects, so an unread parameter shows up as a failure.
        float v = 99;
        audio().mixer().getFloat(name, v);
        return v;
    }

    /// Something in every kind of stored key, and a saved game in slots 0 and 3.
    void fillStore() {
        store().setFloat("MasterVolume", 0.3f);
        store().setInt("FullscreenMode", 1);
        store().setInt("savedgame_quickSaveSlot", 3);
        store().setString("Thornlea Scene_BackgroundSprite", "Thornlea_2");
        store().setString("savedgame_3_summary", "Slot 4K10:00:00");
        saves().saveToSlot(0);
        saves().saveToSlot(3);
        // The saves are only requested above; this frame takes them.
        frame();
    }

    std::string wallpaper() { return reset->background->sprite->name(); }

    // Kept by the fixture rather than by a scene, so the same pictures serve every build() within
    // a test.
    const std::shared_ptr<const ui::Sprite> sceneOwn = picture("scene own");
    const std::shared_ptr<const ui::Sprite> marrowgate = picture("marrowgate");
    const std::shared_ptr<const ui::Sprite> room = picture("room");
    const std::shared_ptr<const ui::Sprite> thornlea = picture("thornlea");
    Ref<ResetGameState> reset;
    Ref<SettingsMenu> menu;
    Ref<ui::CanvasScaler> scaler;
};

TEST_F(ResetGameStateTest, EveryStoredKeyAndSlotIsGoneFromTheStoreAndItsFile) {
    build();
    fillStore();
    variables().setNumber("Chapter", 5);
    // The reset has to drop this waiting save as well, or the frame after it would fill slot 4
    // again.
    saves().saveToSlot(4);  // asked for, not yet taken
    bool told = false;
    auto connection = saves().gameReset().connect([&] { told = true; });

    reset->resetGameButton();
    frame();
    EXPECT_TRUE(told);
    EXPECT_EQ(variables().getNumber("Chapter"), 1);
    for (int slot : {0, 3, 4}) {
        EXPECT_FALSE(saves().hasSavedGameInSlot(slot)) << slot;
    }
    // "MasterVolume" stays away because the slider already stands at its default and the reload
    // does not move it. The next test moves the slider first and finds the key stored again.
    for (const char* key : {"MasterVolume", "savedgame_quickSaveSlot", "savedgame_lastSlotNum",
                            "savedgame_3_summary", "Thornlea Scene_BackgroundSprite"}) {
        EXPECT_FALSE(store().hasKey(key)) << key;
    }
    // A second store opened on the same file shows what reached the disk, and its own log keeps
    // its messages out of the fixture's.
    engine::Log quiet;
    engine::KeyValueStore onDisk(store().file(), quiet);
    EXPECT_FALSE(onDisk.hasKey("savedgame_quickSaveSlot")) << "the wipe was flushed";
    EXPECT_FALSE(onDisk.hasKey(engine::SaveSystem::slotKey(0)));
}

TEST_F(ResetGameStateTest, TheSettingsScreenReloadsAndReappliesTheDefaults) {
    build();
    fillStore();
    store().setFloat("scale", 1.0f);
    store().setFloat("CharacterSpeed", 1.0f);
    // The sliders are moved without notifying, so neither the store nor the mixer follows them.
    // What the checks find afterwards is the work of the reset.
    menu->masterVolumeSlider->setValueWithoutNotify(0.3f);
    menu->uiSlider->setValueWithoutNotify(1.0f);
    menu->typeWriterSlider->setValueWithoutNotify(1.0f);
    audio().mixer().setFloat("MasterVolume", -10.0f);
    reset->resetGameButton();
    EXPECT_TRUE(reset->setting->activeSelf());
    EXPECT_FLOAT_EQ(menu->masterVolumeSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloat("MasterVolume", -1.0f), 1.0f) << "stored again";
    EXPECT_FLOAT_EQ(mixer("MasterVolume"), 0.0f);
    // These are the values of the defaults: scale 0.5 gives a height of 600 and speed 0.2 gives 24
    // characters per second, instead of the results for the stored 1.0.
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 600.0f);
    EXPECT_DOUBLE_EQ(runtime().displaySettings.subtitleCharsPerSecond, 24.0);
}

TEST_F(ResetGameStateTest, OnADesktopFullScreenGoesOffAndTheToggleStoresWindowedAgain) {
    // Set before build(), because the toggle takes its state from the window when the settings
    // screen opens.
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    build();
    fillStore();
    ASSERT_TRUE(menu->fullscreenToggle->isOn()) << "the screen has been open once";
    reset->resetGameButton();
    EXPECT_FALSE(menu->fullscreenToggle->isOn());
    EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::Windowed);
    // 3 is the stored form of Windowed. The wipe removed the old 1, and switching the toggle off
    // wrote this afterwards.
    EXPECT_EQ(store().getInt("FullscreenMode", -1), 3);
    // Read back from the file: the value written after the wipe has been flushed too.
    engine::Log quiet;
    EXPECT_EQ(engine::KeyValueStore(store().file(), quiet).getInt("FullscreenMode", -1), 3);
}

TEST_F(ResetGameStateTest, AndroidAndTheWebPlayerLeaveTheToggleAndTheWindowAlone) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::WebPlayer}) {
        engine.application().setPlatform(platform);
        engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
        // The store is not filled here, so a "FullscreenMode" key found after the reset could only
        // have been written by it.
        build();
        reset->resetGameButton();
        EXPECT_TRUE(menu->fullscreenToggle->isOn()) << static_cast<int>(platform);
        EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::FullScreenWindow);
        EXPECT_FALSE(store().hasKey("FullscreenMode"));
    }
}

TEST_F(ResetGameStateTest, WithoutAToggleTheWindowModeIsNotTouchedEither) {
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    // The toggle reference decides whether the window step runs at all; without it full screen
    // stays on.
    build("Thornlea Scene", false);
    reset->resetGameButton();
    EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::FullScreenWindow);
    EXPECT_EQ(wallpaper(), "thornlea") << "the rest of the reset ran";
}

TEST_F(ResetGameStateTest, EachStoryScenePutsBackItsOwnDefaultWallpaper) {
    struct Case {
        const char* scene;
        bool pictureSet;
        const char* shown;
    };
    // The scene name selects the picture. "Gameplay" has no default of its own and an unset
    // picture is skipped, so in both cases the image keeps "scene own".
    const Case cases[] = {
        {"Marrowgate Scene", true, "marrowgate"}, {"Thornlea Scene", true, "thornlea"},
        {"Ashgrove Room", true, "room"},          {"Thornlea Scene", false, "scene own"},
        {"Gameplay", true, "scene own"},
    };
    for (const Case& c : cases) {
        // A new scene for each case brings the image back to "scene own", so the previous case's
        // wallpaper cannot pass for this one's.
        build(c.scene);
        const std::string key = std::string(c.scene) + "_BackgroundSprite";
        store().setString(key, "chosen_1");
        // Cleared after build(), which sets all three pictures each time.
        if (!c.pictureSet) {
            reset->thornlea = nullptr;
        }
        reset->resetGameButton();
        EXPECT_EQ(wallpaper(), c.shown) << c.scene;
        EXPECT_FALSE(store().hasKey(key)) << "the stored choice goes in every scene";
    }
}

TEST_F(ResetGameStateTest, AMissingSettingsPanelFailsAfterTheWipe) {
    build();
    fillStore();
    reset->setting.reset();
    // The reset is run through a button event, so its failure arrives as a logged error and the
    // test can go on to check what was done before it.
    ui::Button& button = ui::makeButton(reset->object(), {.name = "Reset Button"});
    button.onClick.bind(*reset, &ResetGameState::resetGameButton);
    button.onClick.invoke();
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "NullReferenceError"));
    EXPECT_FALSE(saves().hasSavedGameInSlot(0));
    EXPECT_EQ(wallpaper(), "scene own") << "the wallpaper step comes after the settings panel";
}

TEST_F(ResetGameStateTest, TheFirstLaunchNoticeShowsAgainAtTheNextStart) {
    build();
    // Filled first, so that the next scene starts from a wiped store and not from one that was
    // never used.
    fillStore();
    reset->resetGameButton();
    Ref<engine::SceneObject> notice;
    // This scene has no reset component; it plays the next launch and shares only the store and
    // the slots with the one before.
    buildPhone([&](engine::Engine& e) {
        auto& object = e.createObject("First Launch Notice");
        object.addComponent<AutoSaveNotif>().saveHelper = saveHelper;
        notice = object;
    });
    frame();
    EXPECT_TRUE(notice->activeSelf());
}

}  // namespace
