#include "Scripts/ResetGameState.h"

#include <string>

#include "PhoneScene.h"
#include "Scripts/Autosave.h"
#include "engine/ui/Slider.h"

namespace {

namespace ui = engine::ui;
using engine::Ref;

/// What the reset relies on of the settings screen: each enable loads its controls from the
/// store (here the master volume, default 1, and the toggle from the window mode), and from
/// its start on the toggle's listener applies and stores the window mode, flushing.
class SettingsScreenStandIn : public engine::Component {
    PHONESTORY_COMPONENT(SettingsScreenStandIn)
public:
    Ref<ui::Slider> master;
    Ref<ui::Toggle> fullscreen;

    void onEnable() override {
        auto& store = engine().service<engine::KeyValueStore>();
        master->setValue(store.getFloat("MasterVolume", 1.0f));
        fullscreen->setIsOn(engine().application().fullScreenMode() !=
                            engine::FullScreenMode::Windowed);
    }
    void onStart() override {
        fullscreen->onValueChanged.addListener([this](bool on) {
            const auto mode =
                on ? engine::FullScreenMode::FullScreenWindow : engine::FullScreenMode::Windowed;
            engine().application().setFullScreenMode(mode);
            auto& store = engine().service<engine::KeyValueStore>();
            store.setInt("FullscreenMode", static_cast<int>(mode));
            store.flush();
        });
    }
};

std::shared_ptr<const ui::Sprite> picture(const std::string& name) {
    auto sprite = ui::Sprite::fromTexture(ui::Texture::solid(name, 4, 4, ui::Color::white()));
    sprite->setName(name);
    return sprite;
}

class ResetGameStateTest : public gametest::PhoneFixture {
protected:
    /// A story scene named `name` with the dialogue runtime, a settings screen (a stand-in of
    /// the real one), the wallpaper image showing "scene own" and the reset component with
    /// the three default pictures.
    void build(const std::string& name = "Thornlea Scene", bool withToggle = true) {
        scene(name, [this, withToggle](engine::Engine& e) {
            auto& manager =
                e.createObject("Dialogue Manager").addComponent<engine::DialogueManager>();
            manager.setDatabase(gametest::phoneStory());
            auto& canvas = ui::makeCanvas(e);
            auto& wallpaper = ui::makeImage(canvas, {.name = "Wallpaper", .sprite = sceneOwn});
            auto& settings = ui::makePanel(canvas, {.name = "Settings"}).object();
            auto& screen = settings.addComponent<SettingsScreenStandIn>();
            screen.master = ui::makeSlider(settings, {.name = "Master", .value = 1.0f});
            screen.fullscreen = ui::makeToggle(settings, {.name = "Fullscreen"});

            auto& r = e.createObject("Reset").addComponent<ResetGameState>();
            r.setting = settings;
            r.background = wallpaper;
            r.marrowgate = marrowgate;
            r.room = room;
            r.thornlea = thornlea;
            if (withToggle) {
                r.fullscreenToggle = screen.fullscreen;
            }
            reset = r;
            this->screen = screen;
        });
        frame();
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
        frame();
    }

    std::string wallpaper() { return reset->background->sprite->name(); }

    const std::shared_ptr<const ui::Sprite> sceneOwn = picture("scene own");
    const std::shared_ptr<const ui::Sprite> marrowgate = picture("marrowgate");
    const std::shared_ptr<const ui::Sprite> room = picture("room");
    const std::shared_ptr<const ui::Sprite> thornlea = picture("thornlea");
    Ref<ResetGameState> reset;
    Ref<SettingsScreenStandIn> screen;
};

TEST_F(ResetGameStateTest, EveryStoredKeyAndSlotIsGoneFromTheStoreAndItsFile) {
    build();
    fillStore();
    variables().setNumber("Chapter", 5);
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
    for (const char* key : {"MasterVolume", "savedgame_quickSaveSlot", "savedgame_lastSlotNum",
                            "savedgame_3_summary", "Thornlea Scene_BackgroundSprite"}) {
        EXPECT_FALSE(store().hasKey(key)) << key;
    }
    engine::Log quiet;
    engine::KeyValueStore onDisk(store().file(), quiet);
    EXPECT_FALSE(onDisk.hasKey("savedgame_quickSaveSlot")) << "the wipe was flushed";
    EXPECT_FALSE(onDisk.hasKey(engine::SaveSystem::slotKey(0)));
}

TEST_F(ResetGameStateTest, TheSettingsScreenReloadsItsControlsFromTheEmptyStore) {
    build();
    fillStore();
    screen->master->setValueWithoutNotify(0.3f);
    reset->resetGameButton();
    EXPECT_FLOAT_EQ(screen->master->value(), 1.0f);
    EXPECT_TRUE(reset->setting->activeSelf());
}

TEST_F(ResetGameStateTest, OnADesktopFullScreenGoesOffAndTheToggleStoresWindowedAgain) {
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    build();
    fillStore();
    ASSERT_TRUE(screen->fullscreen->isOn()) << "the screen has been open once";
    reset->resetGameButton();
    EXPECT_FALSE(screen->fullscreen->isOn());
    EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(store().getInt("FullscreenMode", -1), 3);
    engine::Log quiet;
    EXPECT_EQ(engine::KeyValueStore(store().file(), quiet).getInt("FullscreenMode", -1), 3);
}

TEST_F(ResetGameStateTest, AndroidAndTheWebPlayerLeaveTheToggleAndTheWindowAlone) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::WebPlayer}) {
        engine.application().setPlatform(platform);
        engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
        build();
        reset->resetGameButton();
        EXPECT_TRUE(screen->fullscreen->isOn()) << static_cast<int>(platform);
        EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::FullScreenWindow);
        EXPECT_FALSE(store().hasKey("FullscreenMode"));
    }
}

TEST_F(ResetGameStateTest, WithoutAToggleTheWindowModeIsNotTouchedEither) {
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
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
    const Case cases[] = {
        {"Marrowgate Scene", true, "marrowgate"}, {"Thornlea Scene", true, "thornlea"},
        {"Ashgrove Room", true, "room"},          {"Thornlea Scene", false, "scene own"},
        {"Gameplay", true, "scene own"},
    };
    for (const Case& c : cases) {
        build(c.scene);
        const std::string key = std::string(c.scene) + "_BackgroundSprite";
        store().setString(key, "chosen_1");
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
    ui::Button& button = ui::makeButton(reset->object(), {.name = "Reset Button"});
    button.onClick.bind(*reset, &ResetGameState::resetGameButton);
    button.onClick.invoke();
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "NullReferenceError"));
    EXPECT_FALSE(saves().hasSavedGameInSlot(0));
    EXPECT_EQ(wallpaper(), "scene own") << "the wallpaper step comes after the settings panel";
}

TEST_F(ResetGameStateTest, TheFirstLaunchNoticeShowsAgainAtTheNextStart) {
    build();
    fillStore();
    reset->resetGameButton();
    Ref<engine::SceneObject> notice;
    buildPhone([&](engine::Engine& e) {
        auto& object = e.createObject("First Launch Notice");
        object.addComponent<AutoSaveNotif>().saveHelper = saveHelper;
        notice = object;
    });
    frame();
    EXPECT_TRUE(notice->activeSelf());
}

}  // namespace
