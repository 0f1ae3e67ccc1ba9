/*
 * Boots a LoadSettings component in a phone scene and checks what the stored preferences do to the
 * mixer, typewriter, canvas scaler, window mode and saves. Preferences have to be in the store
 * before build(), because its one frame already applies them. The autosave is loaded later, so
 * those tests run the clock on after the build. Tests with saves build a plain phone scene first
 * to write them, then boot a second scene over the same store.
 */
#include "Scripts/LoadSettings.h"

#include "PhoneScene.h"
#include "Scripts/ApplicationChrome.h"
#include "engine/audio/AudioMixer.h"

namespace {

class LoadSettingsTest : public gametest::PhoneFixture {
protected:
    engine::Ref<LoadSettings> boot;
    engine::Ref<engine::ui::CanvasScaler> scaler;

    // With `withRuntime` false the "Dialogue Manager" object is switched off before LoadSettings
    // is added, so the boot finds no runtime to configure.
    void build(bool withRuntime = true) {
        buildPhone([this, withRuntime](engine::Engine& e) {
            if (!withRuntime) {
                e.activeScene().find("Dialogue Manager")->setActive(false);
            }
            scaler = canvas->object().getComponent<engine::ui::CanvasScaler>();
            auto& b = e.createObject("Boot").addComponent<LoadSettings>();
            b.ourMixer = &audio().mixer();
            b.sc = scaler;
            b.saveHelper = saveHelper;
            boot = b;
        });
        frame();
    }
    float mixer(const char* name) {
        // 99 is no level that a test expects, so a parameter that getFloat leaves unwritten cannot
        // pass as 0 dB.
        float v = 99;
        audio().mixer().getFloat(name, v);
        return v;
    }
    // Saves first and then overwrites the summary, so the chosen time replaces whatever the save
    // recorded. The time follows the prefix directly, as in "Slot xK10:04:00".
    void stamp(int slot, const char* time) {
        saves().saveToSlot(slot);
        store().setString(SaveHelper::GetSlotSummaryKey(slot), std::string("Slot xK") + time);
    }
};

TEST_F(LoadSettingsTest, AnEmptyStoreGivesTheDefaults) {
    // Starts in full screen, so that the windowed mode expected below has to come from the boot.
    engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    build();
    EXPECT_FLOAT_EQ(mixer("MasterVolume"), 0.0f);
    EXPECT_FLOAT_EQ(mixer("MusicVolume"), 0.0f);
    EXPECT_FLOAT_EQ(mixer("SfxVolume"), 0.0f);
    EXPECT_DOUBLE_EQ(runtime().displaySettings.subtitleCharsPerSecond, 24.0);
    EXPECT_DOUBLE_EQ(runtime().displaySettings.playerSubtitleCharsPerSecond, 24.0);
    EXPECT_TRUE(log().contains("Typewriter CPS = 24 (pref=0.2)"));
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 600.0f);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.x, 540.0f);
    EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(ApplicationChrome::navigationBarState(), ApplicationChrome::States::Hidden);
    // The device applies window changes asynchronously; its state is read only once it is idle.
    ASSERT_TRUE(device().waitUntilIdle());
    EXPECT_EQ(device().windowState().systemUiVisibility, 0x1006);
}

// Volumes become decibels as 20 × log10(v): 0.5 gives -6.02. Unclamped, 0.00005 would give about
// -86 and 2.0 about +6, but the results stop at -80 and 0. A scale of -0.2 counts as 0 and gives
// height 450; together with 525 for 0.25 that fits 450 + 300 × scale, where -0.2 would have given
// 390.
TEST_F(LoadSettingsTest, StoredValuesAreClampedAsTheyAreApplied) {
    store().setFloat("MasterVolume", 0.00005f);
    store().setFloat("MusicVolume", 0.5f);
    store().setFloat("SfxVolume", 2.0f);
    store().setFloat("CharacterSpeed", 1.5f);
    store().setFloat("scale", -0.2f);
    store().setInt("FullscreenMode", 1);
    build();
    EXPECT_FLOAT_EQ(mixer("MasterVolume"), -80.0f);
    EXPECT_NEAR(mixer("MusicVolume"), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(mixer("SfxVolume"), 0.0f);
    EXPECT_DOUBLE_EQ(runtime().displaySettings.subtitleCharsPerSecond, 100.0);
    // The log shows the preference as stored, not the clamped value behind the 100 characters per
    // second.
    EXPECT_TRUE(log().contains("(pref=1.5)"));
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 450.0f);
    EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::FullScreenWindow)
        << "on a desktop the bar controller leaves the stored window mode alone";
}

TEST_F(LoadSettingsTest, AStoredNumberThatIsNoWindowModeGivesAWindowAndAWarning) {
    for (const int stored : {7, -1, 4}) {
        SCOPED_TRACE(stored);
        store().setInt("FullscreenMode", stored);
        // Each round ends windowed, so full screen is set again to make the fallback visible.
        engine.application().setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
        build();
        EXPECT_EQ(engine.application().fullScreenMode(), engine::FullScreenMode::Windowed);
        EXPECT_FALSE(engine.application().fullScreen());
        EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "is no window mode"));
        // The fallback affects only the window; the bad number is not corrected in the store.
        EXPECT_EQ(store().getInt("FullscreenMode"), stored);
    }
}

TEST_F(LoadSettingsTest, OnAndroidHidingTheBarTakesTheScreenOutOfFullScreen) {
    engine.application().setPlatform(engine::RuntimePlatform::Android);
    // The same stored 1 gives a full-screen window on a desktop, so the difference here comes from
    // the platform.
    store().setInt("FullscreenMode", 1);
    store().setFloat("scale", 0.25f);
    build();
    EXPECT_FALSE(engine.application().fullScreen());
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 525.0f);
}

// A failing typewriter step is logged as an error and must not stop the scaler and navigation bar
// steps.
TEST_F(LoadSettingsTest, WithoutARuntimeTheTypewriterStepLogsAndTheRestRuns) {
    build(false);
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "[ApplySettingsOnBoot]"));
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 600.0f);
    EXPECT_EQ(ApplicationChrome::navigationBarState(), ApplicationChrome::States::Hidden);
}

TEST_F(LoadSettingsTest, PruningComesBeforeTheTypewriterAndNothingLoadsBefore150ms) {
    buildPhone();
    frame();
    variables().setNumber("Chapter", 7);
    stamp(0, "10:04:00");
    stamp(9, "10:03:00");
    frame();
    store().deleteKey("savedgame_lastSlotNum");
    // Both saves hold chapter 7, so a return from 1 to 7 can only come from loading one of them.
    variables().setNumber("Chapter", 1);
    build();
    const auto& lines = log().entries();
    // Gives the index of the first log line containing the text, or -1 when there is none.
    auto at = [&](const char* text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].message.find(text) != std::string::npos)
                return static_cast<long>(i);
        }
        return -1L;
    };
    // Needed before the comparison: a missing line gives -1, which would count as earlier than the
    // typewriter line.
    ASSERT_GE(at("PRINTUJEM DATUME "), 0);
    EXPECT_LT(at("PRINTUJEM DATUME "), at("Typewriter CPS"));
    EXPECT_FALSE(saves().hasSavedGameInSlot(0)) << "slot 0 was the later one";
    // 0.1 s is still short of the 150 ms delay; the second run takes the clock to 0.2 s, past it.
    run(0.1);
    EXPECT_EQ(variables().getNumber("Chapter"), 1);
    run(0.1);
    EXPECT_TRUE(log().contains("Loadujem autosave na slotu 9"));
    EXPECT_EQ(variables().getNumber("Chapter"), 7);
}

// One boot situation: the two autosave slots, the last-used slot, and what has to be left and
// loaded.
struct BootCase {
    const char* name;
    const char* t0;  // null: slot 0 empty; "" : a save without a summary
    const char* t9;
    int last;  // -1: no key
    // The digits of those slots among 0, 4 and 9 that still hold a save after the boot, so "04"
    // means slot 9 was pruned.
    const char* expectedHeld;
    const char* expectedLoadLine;  // null: nothing loaded
};

class BootOutcomeTest : public LoadSettingsTest, public ::testing::WithParamInterface<BootCase> {};

TEST_P(BootOutcomeTest, PruningAndFirstLoad) {
    const BootCase& c = GetParam();
    buildPhone();
    frame();
    if (c.t0)
        stamp(0, c.t0);
    if (c.t9)
        stamp(9, c.t9);
    if (c.last == 4)
        saves().saveToSlot(4);
    frame();
    // stamp() writes a summary even for an empty time, so the key is removed here to get a save
    // without one.
    if (c.t0 && *c.t0 == '\0')
        store().deleteKey(SaveHelper::GetSlotSummaryKey(0));
    // Set after all the saving, so the key holds the case's value whatever the saves left in it.
    if (c.last < 0) {
        store().deleteKey("savedgame_lastSlotNum");
    } else {
        store().setInt("savedgame_lastSlotNum", c.last);
    }
    build();
    run(0.2);
    std::string held;
    for (int slot : {0, 4, 9}) {
        if (saves().hasSavedGameInSlot(slot))
            held += std::to_string(slot);
    }
    EXPECT_EQ(held, c.expectedHeld);
    if (c.expectedLoadLine) {
        EXPECT_TRUE(log().contains(c.expectedLoadLine)) << c.expectedLoadLine;
    } else {
        EXPECT_FALSE(log().contains("Loadujem"));
    }
}

// Of the two autosaves the later-stamped one is pruned, unless it is the last-used slot. With
// 10:03:00 in slot 0, 10:04:00 in slot 9 and last slot 4, slot 9 goes and "04" remains. Stamps
// carry no date, so 23:59:30 counts as later than 00:00:30. Equal or unreadable stamps prune
// nothing, and slot 0 is then loaded.
INSTANTIATE_TEST_SUITE_P(
    Boot, BootOutcomeTest,
    ::testing::Values(
        BootCase{"fresh install", nullptr, nullptr, -1, "", nullptr},
        BootCase{"only slot 9", nullptr, "10:00:00", -1, "9", "Loadujem autosave na slotu 9"},
        BootCase{"0 later, last 0 is kept", "10:04:00", "10:03:00", 0, "09",
                 "Loadujem najsveziji save"},
        BootCase{"9 later, last 9 is kept", "10:03:00", "10:04:00", 9, "09",
                 "Loadujem najsveziji save"},
        BootCase{"9 later, last 4", "10:03:00", "10:04:00", 4, "04", "Loadujem najsveziji save"},
        BootCase{"9 later, no key", "10:03:00", "10:04:00", -1, "0",
                 "Loadujem autosave na slotu 0"},
        BootCase{"midnight: 0 counts as later", "23:59:30", "00:00:30", -1, "9",
                 "Loadujem autosave na slotu 9"},
        BootCase{"quit save without summary", "", "10:00:00", -1, "0",
                 "Loadujem autosave na slotu 0"},
        BootCase{"equal stamps", "10:00:00", "10:00:00", -1, "09", "Loadujem autosave na slotu 0"},
        BootCase{"unreadable both", "x", "y", -1, "09", "Loadujem autosave na slotu 0"}),
    [](const ::testing::TestParamInfo<BootCase>& info) {
        std::string n;
        for (const char* p = info.param.name; *p; ++p) {
            // GoogleTest accepts only letters, digits and underscores in these names. The cast
            // matters because isalnum is undefined for negative char values.
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return n;
    });

}  // namespace
