/*
 * Checks how a wallpaper name kept in the key-value store selects the sprite of a scene's image.
 * The fixture registers sprites under one path per scene and sheet, then builds a scene whose
 * image begins as "Default" and runs a frame. Tests write the key before calling start(), because
 * the lookup happens while the scene comes up, and then compare the image's sprite name and the
 * log.
 */
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Scripts/LoadBackground.h"
#include "ViewerScene.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"

namespace {

namespace ui = engine::ui;
using engine::LogLevel;

class LoadBackgroundTest : public gametest::GameFixture {
protected:
    /// Starts "Marrowgate Scene" with its default wallpaper "Default" and the sheets
    /// "Walls" and "Night_Sky" registered for it.
    void start() {
        auto& resources = ui::Resources::of(engine);
        resources.addSprite("Sprite Assets/Marrowgate Scene/Walls", gametest::picture("Walls_01"));
        resources.addSprite("Sprite Assets/Marrowgate Scene/Walls", gametest::picture("Walls_02"));
        resources.addSprite("Sprite Assets/Marrowgate Scene/Night_Sky",
                            gametest::picture("Night_Sky_03"));
        // "Walls_09" exists only under the other scene, so a lookup that ignored the active scene
        // would find it and fail the case that expects "Default".
        resources.addSprite("Sprite Assets/Thornlea Scene/Walls", gametest::picture("Walls_09"));
        scene("Marrowgate Scene", [this](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e);
            auto& image = ui::makeImage(canvas, {.name = "Wallpaper"});
            image.sprite = gametest::picture("Default");
            image.object().addComponent<LoadBackground>().background = image;
            wallpaper = image;
        });
        frame();
    }
    std::string shown() const { return wallpaper->sprite->name(); }

    engine::Ref<ui::Image> wallpaper;
};

TEST_F(LoadBackgroundTest, TheStoredNameIsLookedUpInItsSheetOfTheActiveScene) {
    struct Case {
        std::string stored;
        std::string shown;
        std::string warning;
    };
    // "Night_Sky_03" has to be found in the sheet "Night_Sky"; cutting at the first underscore
    // would search "Night" and miss it. "walls_02" pins down that case matters.
    const std::vector<Case> cases = {
        {"Walls_02", "Walls_02", ""},
        {"Night_Sky_03", "Night_Sky_03", ""},
        {"", "Default", ""},
        {"Walls", "Default",
         "Invalid background sprite name in KeyValueStore: 'Walls' (key: 'Marrowgate "
         "Scene_BackgroundSprite')"},
        {"walls_02", "Default", "Sprajt sa tim imenom ne postoji"},
        {"Walls_03", "Default", "Sprajt sa tim imenom ne postoji"},
        {"Walls_09", "Default", "Sprajt sa tim imenom ne postoji"},
        {"Nothing_01", "Default", "Sprajt sa tim imenom ne postoji"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cases share one log, so an earlier warning would spoil the zero count expected by a
        // later case.
        log().clear();
        store().setString("Marrowgate Scene_BackgroundSprite", c.stored);
        start();
        EXPECT_EQ(shown(), c.shown);
        EXPECT_TRUE(log().contains("Ovo je sprite name " + c.stored));
        EXPECT_TRUE(log().contains("Ovo je imeScene Marrowgate Scene"));
        if (c.warning.empty()) {
            EXPECT_EQ(log().count(LogLevel::Warning), 0u);
        } else {
            EXPECT_TRUE(log().contains(LogLevel::Warning, c.warning));
        }
        // A name that cannot be resolved is reported but stays in the store.
        EXPECT_EQ(store().getString("Marrowgate Scene_BackgroundSprite"), c.stored);
    }
}

TEST_F(LoadBackgroundTest, WithoutAStoredChoiceTheScenesWallpaperStays) {
    store().setString("Thornlea Scene_BackgroundSprite", "Walls_09");
    start();
    EXPECT_EQ(shown(), "Default");
    EXPECT_FALSE(log().contains("Ovo je sprite name"));
}

}  // namespace
