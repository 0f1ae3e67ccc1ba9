#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

/// The reset button's component. One press, synchronously and in this order:
///   1. deletes every key of the preference store (settings, slot bookkeeping, wallpaper
///      choices, and the save system's slots, which live there too) and flushes it;
///   2. resets the save system's game state (saves not yet taken are dropped, every story
///      variable goes back to its initial value);
///   3. except on Android and in the web player, and only when `fullscreenToggle` is set:
///      switches the toggle off (its listeners run, the settings screen's stores the windowed
///      mode again) and sets the window to windowed;
///   4. deactivates `setting` and activates it again, so the settings screen reloads its
///      controls from the empty store (the screen's own enable does the reloading);
///   5. gives `background` the default wallpaper of the active story scene: `marrowgate` in
///      "Marrowgate Scene", `thornlea` in "Thornlea Scene", `room` in "Ashgrove Room"; in any
///      other scene, or when that picture is not set, the wallpaper stays as it is.
///
/// The settings screen and the wallpaper are reached only through these scene objects: the
/// screen's object and toggle, and the wallpaper image the wallpaper restore also sets.
/// `setting` must be set, and `background` in the three story scenes; a missing one is a
/// null-reference error at its step, after the earlier steps have taken effect.
class ResetGameState : public engine::Component {
    PHONESTORY_COMPONENT(ResetGameState)
public:
    /// The settings panel object that holds the settings screen.
    engine::Ref<engine::SceneObject> setting;
    /// The home-screen wallpaper image.
    engine::Ref<engine::ui::Image> background;
    std::shared_ptr<const engine::ui::Sprite> marrowgate;
    std::shared_ptr<const engine::ui::Sprite> room;
    std::shared_ptr<const engine::ui::Sprite> thornlea;
    /// The settings screen's full-screen toggle; optional.
    engine::Ref<engine::ui::Toggle> fullscreenToggle;

    bool isWebGL() const;
    bool isAndroid() const;
    /// Bound to the reset button: the reset above.
    void resetGameButton();

private:
    /// The default wallpaper of the active scene, or null when it has none.
    std::shared_ptr<const engine::ui::Sprite> defaultWallpaper();
};
