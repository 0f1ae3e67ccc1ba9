/*
 * Checks how the preferences component reads and writes the key-value store, and how its single
 * instance behaves across scenes. A scene with the component has to be built before Instance() can
 * be used. Getters return stored numbers as they are, except that NaN is replaced by the default,
 * so a caller that needs a range has to clamp for itself.
 */
#include "Scripts/SettingsPrefs.h"

#include <cmath>
#include <limits>
#include <string>

#include "GameFixture.h"

namespace {

using gametest::GameFixture;

class SettingsPrefsTest : public GameFixture {};

TEST_F(SettingsPrefsTest, EmptyStoreGivesTheDefaultsAndStoredValuesComeBackUnclamped) {
    scene("Main", [](engine::Engine& e) { e.createObject("Prefs").addComponent<SettingsPrefs>(); });
    auto& prefs = *SettingsPrefs::Instance();
    EXPECT_EQ(prefs.masterVolume(), 1.0f);
    EXPECT_EQ(prefs.musicVolume(), 1.0f);
    EXPECT_EQ(prefs.sfxVolume(), 1.0f);
    // Speed and scale take their default from the caller, while the volumes above have a fixed
    // default of 1.
    EXPECT_EQ(prefs.characterSpeed(0.2f), 0.2f);
    EXPECT_EQ(prefs.canvasScale(0.5f), 0.5f);
    // The argument is not a fallback: an empty store gives 0 for 3, and the stored 9 below comes
    // back for both 0 and -4.
    EXPECT_EQ(prefs.dropDownIndexLocal(3), 0);
    EXPECT_TRUE(log().contains("ne postoji"));

    store().setFloat("MasterVolume", 1.7f);
    store().setInt("local", 9);
    store().setFloat("CharacterSpeed", 1.5f);
    EXPECT_EQ(prefs.masterVolume(), 1.7f);
    EXPECT_EQ(prefs.dropDownIndexLocal(0), 9);
    EXPECT_EQ(prefs.dropDownIndexLocal(-4), 9);
    EXPECT_EQ(prefs.characterSpeed(0.2f), 1.5f);

    prefs.setSfxVolume(0.25f);
    EXPECT_EQ(store().getFloat("SfxVolume"), 0.25f);
}

TEST_F(SettingsPrefsTest, AStoredNaNReadsAsTheDefaultWithAWarningAndStaysStored) {
    scene("Main", [](engine::Engine& e) { e.createObject("Prefs").addComponent<SettingsPrefs>(); });
    const auto& prefs = *SettingsPrefs::Instance();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* key;
        float (*read)(const SettingsPrefs&);
        // Has to match the default that the `read` lambda passes in, such as 0.2 for
        // "CharacterSpeed".
        float fallback;
    };
    const Case cases[] = {
        {"MasterVolume", [](const SettingsPrefs& p) { return p.masterVolume(); }, 1.0f},
        {"MusicVolume", [](const SettingsPrefs& p) { return p.musicVolume(); }, 1.0f},
        {"SfxVolume", [](const SettingsPrefs& p) { return p.sfxVolume(); }, 1.0f},
        {"CharacterSpeed", [](const SettingsPrefs& p) { return p.characterSpeed(0.2f); }, 0.2f},
        {"scale", [](const SettingsPrefs& p) { return p.canvasScale(0.5f); }, 0.5f},
    };
    for (const Case& c : cases) {
        store().setFloat(c.key, nan);
        EXPECT_EQ(c.read(prefs), c.fallback) << c.key;
        EXPECT_TRUE(log().contains(engine::LogLevel::Warning,
                                   std::string("stored '") + c.key + "' is not a number"))
            << c.key;
        // Reading does not repair the store. NaN is unequal even to itself, so isnan is used
        // instead of EXPECT_EQ.
        EXPECT_TRUE(std::isnan(store().getFloat(c.key))) << c.key;
        // Infinity is passed through; only NaN is replaced.
        store().setFloat(c.key, std::numeric_limits<float>::infinity());
        EXPECT_EQ(c.read(prefs), std::numeric_limits<float>::infinity()) << c.key;
    }
}

TEST_F(SettingsPrefsTest, FirstInstanceSurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
    // The speed marks which scene a copy came from: 100 for the first, 50 for the second.
    auto build = [](float maxSpeed) {
        return [maxSpeed](engine::Engine& e) {
            auto& p = e.createObject("Prefs").addComponent<SettingsPrefs>();
            p.maxTypeWriterValue = maxSpeed;
            e.createObject("Other");
        };
    };
    scene("First", build(100.0f));
    frame();
    engine::Ref<SettingsPrefs> first = SettingsPrefs::Instance();
    scene("Second", build(50.0f));
    // Gives the second copy a frame to be destroyed before the scene is searched.
    frame();
    EXPECT_TRUE(first);
    EXPECT_EQ(SettingsPrefs::Instance().get(), first.get());
    EXPECT_EQ(SettingsPrefs::Instance()->maxTypeWriterValue, 100.0f);
    // The survivor was made under this name too, so finding nothing also shows that it lives
    // outside the active scene. "Other" proves that the second scene was really built.
    EXPECT_EQ(engine.activeScene().find("Prefs"), nullptr) << "the second copy is gone";
    EXPECT_NE(engine.activeScene().find("Other"), nullptr);
}

// Instance() does not create a component on demand; it returns a missing reference, which throws
// when used.
TEST_F(SettingsPrefsTest, InstanceIsMissingBeforeAnyExistsAndUsingItIsANullReference) {
    EXPECT_TRUE(SettingsPrefs::Instance().isMissing());
    EXPECT_THROW(SettingsPrefs::Instance()->sfxVolume(), engine::NullReferenceError);
}

}  // namespace
