/*
 * Shows the child objects whose names are story variables reading true, and wires their buttons to
 * a full-size view. ShowFullScreen either puts the tapped sprite into displayImage itself or hands
 * the list of visible pictures to a GalleryViewer on the panel. The toggle button reveals a
 * confirm button, whose press makes setBackground take the sprite from displayImage, apply it to
 * the background and store its name. displayImage is therefore what links viewing a picture to
 * choosing it as wallpaper.
 */
#include "Scripts/GalleryUnlocker.h"

#include <string>
#include <vector>

#include "Scripts/GalleryViewer.h"
#include "Scripts/LoadBackground.h"
#include "Scripts/PanelTapButton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/store/KeyValueStore.h"

void GalleryUnlocker::onEnable() {
    UnlockGalleryImages();
}

void GalleryUnlocker::onStart() {
    UnlockGalleryImages();
    closeFullDisplayPanel();
    if (toggleButton) {
        toggleButton->onClick.removeAllListeners();
        engine::Ref<GalleryUnlocker> self(*this);
        toggleButton->onClick.addListener([self] { self->openSetWallpaper(); });
    }
}

void GalleryUnlocker::UnlockGalleryImages() {
    auto& variables = engine::DialogueManager::instance().variables();
    engine::Ref<GalleryUnlocker> self(*this);
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& item = object().child(i);
        // The child's object name doubles as the variable name, so renaming a child in the scene
        // changes which variable unlocks it.
        const bool unlocked = variables.getBoolean(item.name());
        item.setActive(unlocked);
        if (!unlocked) {
            continue;
        }
        if (auto* button = item.getComponent<engine::ui::Button>()) {
            // This method runs at enable and again at start. Clearing first leaves one listener
            // per button, but also drops any that other code added.
            button->onClick.removeAllListeners();
            engine::Ref<engine::SceneObject> target(item);
            button->onClick.addListener([self, target] { self->ShowFullScreen(*target); });
        }
    }
}

std::shared_ptr<const engine::ui::Sprite> GalleryUnlocker::GetItemSprite(
    const engine::SceneObject& imageItem) {
    if (imageItem.childCount() == 0) {
        return nullptr;
    }
    // The search begins at the first child, so an image on the item itself is not considered.
    const auto* image = imageItem.child(0).getComponentInChildren<engine::ui::Image>(true);
    return image != nullptr ? image->sprite : nullptr;
}

void GalleryUnlocker::closeFullDisplayPanel() {
    // A panel with a GalleryViewer gets no tap-to-close hook here.
    if (!displayPanel || displayPanel->getComponent<GalleryViewer>() != nullptr) {
        return;
    }
    // The lambda holds its own reference to the panel, so closing does not depend on this
    // component.
    engine::Ref<engine::SceneObject> panel = displayPanel;
    PanelTapButton::hook(*displayPanel, [panel] { panel->setActive(false); });
}

void GalleryUnlocker::ShowFullScreen(engine::SceneObject& imageItem) {
    auto sprite = GetItemSprite(imageItem);
    if (!sprite || !displayImage || !displayPanel) {
        log().warning("[GalleryUnlocker] No sprite found under '" + imageItem.name() + "'.",
                      describe());
        return;
    }
    auto* viewer = displayPanel->getComponent<GalleryViewer>();
    // Without a viewer the sprite is set before the panel is activated, so the panel does not
    // appear with the previous picture.
    if (viewer == nullptr) {
        displayImage->sprite = sprite;
        displayPanel->setActive(true);
        return;
    }
    std::vector<GalleryViewer::SpritePtr> list;
    int startIndex = 0;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& item = object().child(i);
        if (!item.activeSelf()) {
            continue;
        }
        auto itemSprite = GetItemSprite(item);
        if (!itemSprite) {
            continue;
        }
        // Compared by address, since names need not be unique. The index is a position in the
        // filtered list, not among the children: with A, a locked B and C, tapping C gives 1, the
        // list's size before C is added.
        if (&item == &imageItem) {
            startIndex = static_cast<int>(list.size());
        }
        list.push_back(std::move(itemSprite));
    }
    // A picture target already set on the viewer is kept; this component's own is lent only when
    // there is none.
    if (!viewer->displayImage) {
        viewer->displayImage = displayImage;
    }
    viewer->Open(list, startIndex, nullptr);
}

void GalleryUnlocker::openSetWallpaper() {
    if (toggleButton->object().childCount() == 0) {
        return;
    }
    engine::SceneObject& confirm = toggleButton->object().child(0);
    // Each press flips the confirm button between shown and hidden. Its listener is replaced each
    // time, so repeated presses do not make one confirmation run setBackground several times.
    confirm.setActive(!confirm.activeSelf());
    if (auto* button = confirm.getComponent<engine::ui::Button>()) {
        button->onClick.removeAllListeners();
        engine::Ref<GalleryUnlocker> self(*this);
        button->onClick.addListener([self] { self->setBackground(); });
    }
}

void GalleryUnlocker::setBackground() {
    const auto sprite = displayImage->sprite;
    if (!sprite) {
        // Storing an empty name would leave a key that can never be restored.
        log().warning("[GalleryUnlocker] No picture is shown; the wallpaper is unchanged.",
                      describe());
        return;
    }
    background->sprite = sprite;
    // The key is built from the active scene's name through LoadBackground's own function, so that
    // both sides agree on where the sprite name is stored.
    const std::string key = LoadBackground::WallpaperKey(engine().activeScene().name());
    auto& store = engine().service<engine::KeyValueStore>();
    store.setString(key, sprite->name());
    log().info("Key za save " + key, describe());
    log().info("OVO JE SAVE BACKGROUND " + sprite->name(), describe());
    store.flush();
}
