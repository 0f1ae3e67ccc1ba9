/*
 * Builds the gallery app and the picture viewer, and connects the two. buildGallery makes the
 * screen with its scrolling grid, adds a hidden cell for each gallery item of the scene, then has
 * buildViewer create the viewer and hands its parts to a GalleryUnlocker on the grid. Both work on
 * the shared PhoneParts: the screens, navigator and wallpaper must be set before the call, and the
 * gallery's app entry and the viewer are stored there for others.
 */
#include "Scripts/GalleryUnlocker.h"
#include "Scripts/GalleryViewer.h"
#include "content/phonekit/GridLayout.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/ScenePictures.h"
#include "engine/ui/Image.h"

namespace content {

namespace ui = engine::ui;

namespace {

/// The full-screen viewer over every screen, with its arrows, a close button and the
/// set-as-wallpaper button whose first child confirms.
GalleryViewer& buildViewer(PhoneParts& parts, ui::Button*& setWallpaper) {
    // Starts inactive, and the GalleryViewer added below sits on this same object. The nearly
    // opaque black dims whatever screen lies behind.
    ui::Image& panel = ui::makeImage(
        *parts.screens,
        {.name = "Viewer", .stretch = true, .active = false, .color = {0.0f, 0.0f, 0.0f, 0.96f}});
    // Stored for code outside this function; buildGallery reads it back when it connects the
    // unlocker.
    parts.viewer = &panel.object();
    // The name is looked up again in buildGallery, so it must stay "Image" in both places. The
    // picture keeps its proportions and takes no taps itself.
    ui::Image& image = ui::makeImage(
        panel, {.name = "Image", .stretch = true, .preserveAspect = true, .raycastTarget = false});
    // One x serves as anchor and pivot and picks the sign of the offset: 0 puts the button 12
    // units in from the left edge, 1 puts it 12 units in from the right.
    auto arrow = [&](const char* name, const char* caption, float x) -> ui::Button& {
        return widgets::pill(panel, {.name = name,
                                     .anchorMin = {x, 0.5f},
                                     .anchorMax = {x, 0.5f},
                                     .pivot = {x, 0.5f},
                                     .anchoredPosition = {x < 0.5f ? 12.0f : -12.0f, 0.0f},
                                     .size = ui::Vec2{56.0f, 56.0f},
                                     .text = caption,
                                     .color = PhoneTheme::raised.withAlpha(0.8f),
                                     .fontSize = 30.0f,
                                     .textColor = PhoneTheme::text});
    };
    ui::Button& left = arrow("Left", "‹", 0.0f);
    ui::Button& right = arrow("Right", "›", 1.0f);

    // Anchored across the full width, so the 0 in its size adds nothing to the panel's width; it
    // hangs below the status bar to keep the close button clear of it.
    ui::RectTransform& header =
        ui::makePanel(panel, {.name = "Header",
                              .anchorMin = {0.0f, 1.0f},
                              .anchorMax = {1.0f, 1.0f},
                              .pivot = {0.5f, 1.0f},
                              .anchoredPosition = {0.0f, -PhoneTheme::statusBarHeight},
                              .size = ui::Vec2{0.0f, PhoneTheme::headerHeight}});
    ui::Button& close = widgets::pill(header, {.name = "Back",
                                               .anchorMin = {1.0f, 0.5f},
                                               .anchorMax = {1.0f, 0.5f},
                                               .pivot = {1.0f, 0.5f},
                                               .anchoredPosition = {-PhoneTheme::margin, 0.0f},
                                               .size = ui::Vec2{56.0f, 56.0f},
                                               .text = "✕",
                                               .color = PhoneTheme::raised.withAlpha(0.8f),
                                               .fontSize = 26.0f,
                                               .textColor = PhoneTheme::text});
    // Ends 96 units above the panel's foot (40 + 56), which leaves the space over it for the
    // confirmation.
    ui::Button& wallpaper = widgets::pill(panel, {.name = "Set Wallpaper",
                                                  .anchorMin = {0.5f, 0.0f},
                                                  .anchorMax = {0.5f, 0.0f},
                                                  .pivot = {0.5f, 0.0f},
                                                  .anchoredPosition = {0.0f, 40.0f},
                                                  .size = ui::Vec2{240.0f, 56.0f},
                                                  .text = "Set as wallpaper",
                                                  .color = PhoneTheme::raised,
                                                  .fontSize = 21.0f,
                                                  .textColor = PhoneTheme::text});
    // A child of the wallpaper button, so it moves and hides with it. Its foot is pinned 12 units
    // above the button's top edge, which places it from 108 to 164 units above the panel's foot.
    // It starts hidden, so the first button alone is offered at the beginning.
    ui::Button& confirm = widgets::pill(wallpaper, {.name = "Confirm Wallpaper",
                                                    .anchorMin = {0.5f, 1.0f},
                                                    .anchorMax = {0.5f, 1.0f},
                                                    .pivot = {0.5f, 0.0f},
                                                    .anchoredPosition = {0.0f, 12.0f},
                                                    .size = ui::Vec2{240.0f, 56.0f},
                                                    .active = false,
                                                    .text = "Use this picture",
                                                    .color = PhoneTheme::accent,
                                                    .fontSize = 21.0f,
                                                    .textColor = PhoneTheme::text});
    // GalleryUnlocker takes the set-as-wallpaper button's first child as its confirmation.
    confirm.object().setAsFirstSibling();
    // The button belongs to the scene, not to this function, so the pointer stays good after the
    // return.
    setWallpaper = &wallpaper;

    auto& viewer = panel.object().addComponent<GalleryViewer>();
    viewer.displayImage = image;
    viewer.swipeLeftButton = left;
    viewer.swipeRightButton = right;
    // Close is bound to the viewer component, not to the navigator, so the button goes through the
    // viewer's own closing.
    close.onClick.bind(viewer, &GalleryViewer::Close);
    // The panel is made directly and not through widgets::screen, so it is put on the navigator's
    // list by hand.
    parts.navigator->screens.push_back(panel.object());
    return viewer;
}

}  // namespace

void buildGallery(PhoneParts& parts) {
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.screens, "Gallery Screen", "Gallery");
    // The key under which other parts of the phone find this app; a second screen stored under it
    // would replace this one.
    parts.apps["gallery"] = &screen;
    // The list begins below the header and reaches down to the foot of the screen.
    engine::SceneObject& content =
        widgets::scrollList(screen, "Grid", PhoneTheme::headerHeight, 0.0f);
    // Hangs from the top of the list's content at its full width. The height starts at 0, so the
    // panel has no extent of its own until something sizes it.
    ui::RectTransform& grid = ui::makePanel(content, {.name = "Items",
                                                      .anchorMin = {0.0f, 1.0f},
                                                      .anchorMax = {1.0f, 1.0f},
                                                      .pivot = {0.5f, 1.0f},
                                                      .size = ui::Vec2{0.0f, 0.0f}});
    // The hint is a child of the screen and not of the grid, so it is not among the cells and does
    // not scroll with them. The layout gets a reference to it.
    auto& layout = grid.object().addComponent<GridLayout>();
    layout.emptyHint =
        widgets::line(screen, "Empty Hint", "Pictures you find in the story appear here.",
                      PhoneTheme::smallText + 2.0f, PhoneTheme::mutedText, PhoneTheme::margin * 2,
                      -PhoneTheme::headerHeight - 300.0f, PhoneTheme::margin * 2, 60.0f,
                      ui::LabelAlignment::Top)
            .object();
    for (const SceneFile::GalleryItem& item : parts.scene.gallery) {
        // The cell carries the item's unlock variable as its name, which ties it to the story;
        // changing how it is named breaks that link. It starts inactive, so a picture still to be
        // found takes part in nothing visible. An empty gallery list simply makes no cells.
        ui::Button& cell = ui::makeButton(grid, {.name = item.unlockVariable,
                                                 .anchorMin = {0.0f, 1.0f},
                                                 .anchorMax = {0.0f, 1.0f},
                                                 .pivot = {0.0f, 1.0f},
                                                 .size = ui::Vec2{160.0f, 160.0f},
                                                 .active = false,
                                                 .color = PhoneTheme::surface});
        // Fills the cell but lets taps pass, so that they reach the button beneath. The picture is
        // looked up now, while the phone is built, so it has to be available by then.
        ui::makeImage(cell, {.name = "Thumbnail",
                             .stretch = true,
                             .sprite = ScenePictures::find(parts.engine, parts.scene.scene,
                                                           "Gallery", item.picture),
                             .preserveAspect = true,
                             .raycastTarget = false});
    }
    // The viewer lies over every app; the gallery, the posts and the links open it.
    ui::Button* setWallpaper = nullptr;
    // Must run before the lines below: it sets parts.viewer and fills setWallpaper, and both are
    // dereferenced there without a check.
    buildViewer(parts, setWallpaper);
    auto& unlocker = grid.object().addComponent<GalleryUnlocker>();
    unlocker.displayPanel = *parts.viewer;
    // Relies on the child made in buildViewer; a missing child or Image component would be a null
    // dereference here.
    unlocker.displayImage = *parts.viewer->findChild("Image")->getComponent<ui::Image>();
    unlocker.toggleButton = *setWallpaper;
    // The unlocker gets the phone's own wallpaper image, the same object the rest of the phone
    // shows, so a picture chosen in the viewer has a place to go.
    unlocker.background = *parts.wallpaper;
}

}  // namespace content
