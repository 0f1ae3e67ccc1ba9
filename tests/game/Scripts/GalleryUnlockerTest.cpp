/*
 * Checks a gallery grid whose items are buttons named after story variables: which items show,
 * what a tap on one opens, and how a picture becomes the stored wallpaper. The grid does its work
 * when it is enabled, so a test calls build(), sets variables or stored values, and only then
 * showGallery(). Taps lead either to a viewer on the display panel or to the plain panel itself.
 * The wallpaper goes through the toggle button and the confirm button under it into the key-value
 * store, under a key that begins with the scene name.
 */
#include <string>
#include <vector>

#include <fmt/format.h>

#include "FlushedStore.h"
#include "PhoneScene.h"
#include "Scripts/GalleryUnlocker.h"
#include "Scripts/GalleryViewer.h"
#include "ViewerScene.h"

namespace {

namespace ui = engine::ui;
using engine::LogLevel;

/// A gallery grid "Gallery" (inactive until `showGallery`) whose items are described by
/// `items`: a name and whether its first child holds a picture. The display panel carries a
/// GalleryViewer unless `plainPanel`.
class GalleryUnlockerTest : public gametest::PhoneFixture {
protected:
    struct Item {
        std::string name;
        bool hasPicture = true;
    };

    // The items are captured by copy, so the builder does not depend on how long the caller's list
    // lives.
    void build(const std::vector<Item>& items, bool plainPanel = false) {
        buildPhone([this, items, plainPanel](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e, {.name = "Gallery Canvas"});
            auto& wallpaper = ui::makeImage(canvas, {.name = "Wallpaper", .stretch = true});
            auto& grid = ui::makePanel(canvas, {.name = "Gallery", .active = false});
            for (const auto& item : items) {
                auto& button = ui::makeButton(grid, {.name = item.name});
                if (item.hasPicture) {
                    ui::makeImage(button, {.sprite = gametest::picture("pic " + item.name)});
                } else {
                    // The item still has a first child, only without an image, so the search for a
                    // sprite comes up empty on a child that exists.
                    ui::makePanel(button, {.name = "Empty"});
                }
            }
            auto& panel = ui::makeImage(canvas, {.name = "Display", .stretch = true});
            auto& image = ui::makeImage(panel, {.name = "Image", .stretch = true});
            auto& toggle = ui::makeButton(canvas, {.name = "Set Wallpaper"});
            ui::makeButton(toggle, {.name = "Confirm", .active = false});
            // Without this component the gallery has to show the picture on the panel directly.
            if (!plainPanel) {
                viewer = panel.object().addComponent<GalleryViewer>();
            }
            auto& g = grid.object().addComponent<GalleryUnlocker>();
            g.displayPanel = panel.object();
            g.displayImage = image;
            g.toggleButton = toggle;
            g.background = wallpaper;
            gallery = g;
            display = panel.object();
            displayImage = image;
            this->wallpaper = wallpaper;
            toggleButton = toggle;
        });
        frame();
    }
    void showGallery() {
        gallery->object().setActive(true);
        frame();
    }
    // The result of the search is not checked, so `name` must be one that was passed to build().
    // Hidden items are found too.
    engine::SceneObject& item(const std::string& name) const {
        return *gallery->object().findChild(name);
    }
    void tapItem(const std::string& name) {
        item(name).getComponent<ui::Button>()->onClick.invoke();
    }
    // Relies on the confirm button being the first child of the toggle button, as build() creates
    // it.
    engine::SceneObject& confirm() const { return toggleButton->object().child(0); }

    engine::Ref<GalleryUnlocker> gallery;
    engine::Ref<GalleryViewer> viewer;
    engine::Ref<engine::SceneObject> display;
    engine::Ref<ui::Image> displayImage;
    engine::Ref<ui::Image> wallpaper;
    engine::Ref<ui::Button> toggleButton;
};

TEST_F(GalleryUnlockerTest, ItemsFollowTheirStoryVariables) {
    build({{"Unset"}, {"Yes"}, {"No"}, {"TextTrue"}, {"TextUpper"}, {"TextOther"}, {"Number"}});
    variables().setBoolean("Yes", true);
    variables().setBoolean("No", false);
    variables().setText("TextTrue", "True");
    variables().setText("TextUpper", "tRUE");
    variables().setText("TextOther", "yes");
    variables().setNumber("Number", 1);
    showGallery();
    // Text counts when it spells "true" in whatever case; other text, numbers and unset variables
    // keep the item hidden.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Unset", false},    {"Yes", true},        {"No", false},    {"TextTrue", true},
        {"TextUpper", true}, {"TextOther", false}, {"Number", false}};
    for (const auto& [name, shown] : expected) {
        EXPECT_EQ(item(name).activeSelf(), shown) << name;
    }
    // A variable that changes takes effect at the next enabling.
    variables().setBoolean("Unset", true);
    EXPECT_FALSE(item("Unset").activeSelf());
    gallery->object().setActive(false);
    gallery->object().setActive(true);
    EXPECT_TRUE(item("Unset").activeSelf());
    // The grid has been enabled twice by now. A second listener would mean that each enable hooks
    // the button again and one tap opens the picture twice.
    EXPECT_EQ(item("Yes").getComponent<ui::Button>()->onClick.listenerCount(), 1u);
}

TEST_F(GalleryUnlockerTest, TappingAnItemOpensTheViewerOnTheShownPictures) {
    // "Locked" has no variable and "NoPicture" has no sprite, so neither enters the viewer's list.
    // A is the third item of the grid but has index 0, and B has index 1.
    build({{"Locked"}, {"NoPicture", false}, {"A"}, {"B"}});
    for (const char* name : {"NoPicture", "A", "B"}) {
        variables().setBoolean(name, true);
    }
    showGallery();
    // Emptied so that the check after the tap proves the gallery hands its own image to the
    // viewer.
    viewer->displayImage = nullptr;
    struct Case {
        std::string tapped;
        int index;
    };
    for (const Case& c : {Case{"A", 0}, Case{"B", 1}}) {
        SCOPED_TRACE(c.tapped);
        tapItem(c.tapped);
        ASSERT_TRUE(display->activeSelf());
        EXPECT_EQ(viewer->displayImage, displayImage);
        ASSERT_EQ(viewer->pictures().size(), 2u);
        EXPECT_EQ(viewer->pictures()[0]->name(), "pic A");
        EXPECT_EQ(viewer->pictures()[1]->name(), "pic B");
        EXPECT_EQ(viewer->currentIndex(), c.index);
        EXPECT_EQ(displayImage->sprite->name(), "pic " + c.tapped);
        viewer->Close();
    }
}

TEST_F(GalleryUnlockerTest, AnItemWithoutAPictureWarnsAndOpensNothing) {
    build({{"NoPicture", false}});
    variables().setBoolean("NoPicture", true);
    showGallery();
    // Hidden first, so the last check fails only if the tap itself opens the panel.
    display->setActive(false);
    tapItem("NoPicture");
    EXPECT_TRUE(
        log().contains(LogLevel::Warning, "[GalleryUnlocker] No sprite found under 'NoPicture'."));
    EXPECT_FALSE(display->activeSelf());
}

TEST_F(GalleryUnlockerTest, APlainPanelShowsThePictureAndHidesWhenTapped) {
    build({{"A"}}, true);
    variables().setBoolean("A", true);
    showGallery();
    // build() asks only for an image here; the button appears once the gallery has been enabled.
    // It has no transition, so pressing it does not tint the picture.
    auto* button = display->getComponent<ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transition, ui::Transition::None);
    // Start from a hidden panel, so that being active afterwards is the work of the tap.
    display->setActive(false);
    tapItem("A");
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(displayImage->sprite->name(), "pic A");
    // The same panel acts as its own close button.
    button->onClick.invoke();
    EXPECT_FALSE(display->activeSelf());
}

TEST_F(GalleryUnlockerTest, ConfirmingTheWallpaperStoresTheLastChoiceOfThisSceneOnly) {
    build({{"A"}});
    // A value under another scene's key, which confirming in this scene must leave as it is.
    store().setString("Thornlea Scene_BackgroundSprite", "Other_01");
    showGallery();
    toggleButton->onClick.invoke();
    ASSERT_TRUE(confirm().activeSelf());
    auto& confirmButton = *confirm().getComponent<ui::Button>();
    // One listener, so a single confirm stores the picture once.
    EXPECT_EQ(confirmButton.onClick.listenerCount(), 1u);
    displayImage->sprite = gametest::picture("Walls_01");
    confirmButton.onClick.invoke();
    // The confirm button stays open after the first choice, and the picture shown at the moment of
    // each press is the one taken. The second press therefore replaces Walls_01 with Walls_02.
    displayImage->sprite = gametest::picture("Walls_02");
    confirmButton.onClick.invoke();
    EXPECT_TRUE(confirm().activeSelf());
    EXPECT_EQ(wallpaper->sprite->name(), "Walls_02");
    // Reads back what has reached the file. A value that was set but not flushed would be missing
    // here, though store() would return it. It has to be made after the last confirm, since it
    // does not follow later changes.
    gametest::FlushedStore saved(store());
    EXPECT_EQ(saved.store.getString("Phone_BackgroundSprite"), "Walls_02");
    EXPECT_EQ(saved.store.getString("Thornlea Scene_BackgroundSprite"), "Other_01");
    EXPECT_TRUE(log().contains("Key za save Phone_BackgroundSprite"));
    EXPECT_TRUE(log().contains("OVO JE SAVE BACKGROUND Walls_02"));
    // The toggle works both ways: the first press opened the confirm button and this one hides it.
    toggleButton->onClick.invoke();
    EXPECT_FALSE(confirm().activeSelf());
}

TEST_F(GalleryUnlockerTest, ConfirmingWithoutAPictureKeepsTheStoredWallpaper) {
    build({{"A"}});
    store().setString("Phone_BackgroundSprite", "Walls_01");
    showGallery();
    toggleButton->onClick.invoke();
    // With no sprite there is no name to store. Confirming must stop with a warning before it
    // touches the store, or the earlier choice would be lost.
    displayImage->sprite = nullptr;
    confirm().getComponent<ui::Button>()->onClick.invoke();
    EXPECT_EQ(store().getString("Phone_BackgroundSprite"), "Walls_01");
    EXPECT_EQ(wallpaper->sprite, nullptr);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "[GalleryUnlocker] No picture is shown"));
}

}  // namespace
