#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

/// The gallery grid: the direct children of its object are the items, each named after the
/// story variable that unlocks it, with a button and a picture (the first image of its first
/// child). Every time the gallery becomes visible the items follow their variables; tapping a
/// shown item opens the full-screen display on all shown pictures at that item. From the
/// display the current picture can be made the home-screen wallpaper, stored per story scene
/// under the scene's name + "_BackgroundSprite" (LoadBackground restores it).
class GalleryUnlocker : public engine::Component {
    PHONESTORY_COMPONENT(GalleryUnlocker)
public:
    /// The full-screen display: with a GalleryViewer a tap opens the viewer; without one it is
    /// a plain panel that shows `displayImage` and hides itself when tapped.
    engine::Ref<engine::SceneObject> displayPanel;
    /// The full-screen picture; handed to a viewer that has no image of its own.
    engine::Ref<engine::ui::Image> displayImage;
    /// The set-as-wallpaper button; its first child object is the confirmation button.
    engine::Ref<engine::ui::Button> toggleButton;
    /// The home-screen wallpaper image.
    engine::Ref<engine::ui::Image> background;

    /// Opens the full-screen display on the tapped item `imageItem`.
    void ShowFullScreen(engine::SceneObject& imageItem);

    /// An item's picture: the sprite of the first image in its first child (that child first,
    /// then its descendants, inactive ones included), or null.
    static std::shared_ptr<const engine::ui::Sprite> GetItemSprite(
        const engine::SceneObject& imageItem);

    void onEnable() override;
    void onStart() override;

private:
    void UnlockGalleryImages();
    void closeFullDisplayPanel();
    void openSetWallpaper();
    void setBackground();
};
