/*
 * Tests two toggles that reflect dialogue settings: one switches both typing speeds to 999 and
 * back, the other shows a setting inverted. Data goes both ways: an enable reads the runtime and
 * sets the box, and a click makes the box's listener write the runtime. The listeners are attached
 * at the start, after the first enable, so build() runs a frame before a test clicks anything, and
 * reopen() repeats the enable with them in place.
 */
#include "Scripts/SuperFastToggle.h"

#include <optional>

#include "PhoneScene.h"
#include "Scripts/ForceResponseMenuToggle.h"

namespace {

using engine::Ref;
namespace ui = engine::ui;

/// A settings panel with the super-fast and the response-menu toggles, both shown off, on a
/// phone whose chat types at 50 characters per second.
class TextTogglesTest : public gametest::PhoneFixture {
protected:
    Ref<engine::SceneObject> panel;
    Ref<SuperFastToggle> superFast;
    Ref<ui::Toggle> superFastBox;
    Ref<ForceResponseMenuToggle> forceMenu;
    Ref<ui::Toggle> forceMenuBox;

    // Without withToggles the box references stay empty, so such a test must not use them. Without
    // withRuntime the Dialogue Manager is off before the hooks run, and the speed readers have no
    // runtime to read.
    void build(double speed = 50.0, bool withRuntime = true, bool withToggles = true) {
        buildPhone([=, this](engine::Engine& e) {
            setSpeeds(manager(e), speed, speed);
            if (!withRuntime) {
                e.activeScene().find("Dialogue Manager")->setActive(false);
            }
            panel = ui::makePanel(*canvas, {.name = "Settings"}).object();
            superFast = panel->addComponent<SuperFastToggle>();
            forceMenu = panel->addComponent<ForceResponseMenuToggle>();
            if (withToggles) {
                superFastBox = ui::makeToggle(*panel, {.name = "Superfast"});
                forceMenuBox = ui::makeToggle(*panel, {.name = "Force Menu"});
                superFast->superFastToogle = superFastBox;
                forceMenu->forceResponseMenuToggle = forceMenuBox;
            }
        });
        frame();
    }
    static engine::DisplaySettings& manager(engine::Engine& e) {
        return e.activeScene()
            .find("Dialogue Manager")
            ->getComponent<engine::DialogueManager>()
            ->displaySettings;
    }
    static void setSpeeds(engine::DisplaySettings& display, double npc, double pc) {
        display.subtitleCharsPerSecond = npc;
        display.playerSubtitleCharsPerSecond = pc;
    }
    void reopen() {
        panel->setActive(false);
        panel->setActive(true);
    }
    double npcSpeed() { return runtime().displaySettings.subtitleCharsPerSecond; }
    double pcSpeed() { return runtime().displaySettings.playerSubtitleCharsPerSecond; }
};

TEST_F(TextTogglesTest, OnGivesBothSpeeds999AndOffTheStoredPositionClamped) {
    struct Case {
        std::optional<float> stored;
        double expected;
    };
    const Case cases[] = {
        {std::nullopt, 24.0}, {0.2f, 24.0}, {1.4f, 100.0}, {-0.5f, 5.0}, {0.6f, 62.0}};
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        store().deleteKey("CharacterSpeed");
        if (c.stored) {
            store().setFloat("CharacterSpeed", *c.stored);
        }
        // Turned on first so that turning it off is a change and runs the listener.
        superFastBox->setIsOn(true);
        EXPECT_EQ(npcSpeed(), 999.0);
        EXPECT_EQ(pcSpeed(), 999.0);
        superFastBox->setIsOn(false);
        EXPECT_NEAR(npcSpeed(), c.expected, 1e-4);
        EXPECT_NEAR(pcSpeed(), c.expected, 1e-4);
    }
    store().deleteKey("CharacterSpeed");
    EXPECT_TRUE(store().entries().empty()) << "super-fast is stored nowhere";
}

// Uses buildPhone directly because the first checks must come between the first enable and the
// start, and build() would already have run the frame. The box begins switched on, so that the
// first enable has something to correct.
TEST_F(TextTogglesTest, TheFirstEnableOnlySetsTheToggleAndLaterEnablesRunTheListener) {
    buildPhone([this](engine::Engine& e) {
        panel = ui::makePanel(*canvas, {.name = "Settings"}).object();
        superFastBox = ui::makeToggle(*panel, {.name = "Superfast", .isOn = true});
        superFast = panel->addComponent<SuperFastToggle>();
        superFast->superFastToogle = superFastBox;
        setSpeeds(manager(e), 998.9, 40.0);
    });
    EXPECT_FALSE(superFastBox->isOn()) << "998.9 is not super-fast";
    EXPECT_DOUBLE_EQ(npcSpeed(), 998.9) << "no listener before the start";
    EXPECT_DOUBLE_EQ(pcSpeed(), 40.0);
    frame();

    // The speed is still 998.9, so the enable turns the box off again. This time the listener
    // hears it and applies the default position of the empty store, 24, to both speeds, which also
    // overwrites the player's 40.
    superFastBox->setIsOnWithoutNotify(true);
    reopen();
    EXPECT_FALSE(superFastBox->isOn());
    EXPECT_DOUBLE_EQ(npcSpeed(), 24.0) << "later enables run the listener: speeds from the store";
    EXPECT_DOUBLE_EQ(pcSpeed(), 24.0);

    setSpeeds(runtime().displaySettings, 999.0, 999.0);
    reopen();
    EXPECT_TRUE(superFastBox->isOn());
    EXPECT_EQ(npcSpeed(), 999.0);
    EXPECT_EQ(pcSpeed(), 999.0);
}

// The box is judged by the speed alone. With the range ending at 999, position 1.0 gives 5 + 994 =
// 999, so a box that was switched off comes back on when the panel is shown again.
TEST_F(TextTogglesTest, ARangeEndingAt999ShowsSuperFastAtTheNextEnable) {
    build();
    SettingsPrefs::Instance()->maxTypeWriterValue = 999.0f;
    store().setFloat("CharacterSpeed", 1.0f);
    superFastBox->setIsOn(true);
    superFastBox->setIsOn(false);
    EXPECT_EQ(npcSpeed(), 999.0);
    reopen();
    EXPECT_TRUE(superFastBox->isOn());
}

// The box is the negation of alwaysForceResponseMenu: a setting of true shows it off, and clicking
// it on makes the setting false. Reopening may flip the box and run the listener, which must then
// write the same setting back.
TEST_F(TextTogglesTest, ResponseMenuToggleShowsAndSetsTheOppositeSetting) {
    build();
    struct Case {
        bool settingBefore;
        bool shown;
        bool clicked;
        bool settingAfter;
    };
    const Case cases[] = {
        {true, false, true, false},
        {false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingBefore);
        runtime().displaySettings.alwaysForceResponseMenu = c.settingBefore;
        reopen();
        EXPECT_EQ(forceMenuBox->isOn(), c.shown);
        EXPECT_EQ(runtime().displaySettings.alwaysForceResponseMenu, c.settingBefore)
            << "showing the setting keeps it";
        forceMenuBox->setIsOn(c.clicked);
        EXPECT_EQ(runtime().displaySettings.alwaysForceResponseMenu, c.settingAfter);
    }
}

TEST_F(TextTogglesTest, WithoutARuntimeTheTogglesWarnAndChangeNothing) {
    build(50.0, false);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[SuperFastToggle] no dialogue runtime"));
    EXPECT_TRUE(
        log().contains(engine::LogLevel::Warning, "[ForceResponseMenuToggle] no dialogue runtime"));
    // Drops the warnings from the start and the enable, so that those below come from the clicks.
    log().clear();
    superFastBox->setIsOn(true);
    forceMenuBox->setIsOn(true);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "the text speed is not changed"));
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "the setting is not changed"));
}

// The runtime is present here, so the unchanged 50 shows that a missing box stops the enable from
// touching the speeds.
TEST_F(TextTogglesTest, WithoutTogglesTheStartWarnsAndEnablesAreSkipped) {
    build(50.0, true, false);
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "[SuperFastToggle] no toggle is set"));
    EXPECT_TRUE(
        log().contains(engine::LogLevel::Warning, "[ForceResponseMenuToggle] no toggle is set"));
    reopen();
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
    EXPECT_DOUBLE_EQ(npcSpeed(), 50.0);
}

}  // namespace
