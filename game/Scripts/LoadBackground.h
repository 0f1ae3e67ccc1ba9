#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// Puts back the wallpaper chosen in the gallery when a story scene starts. The preference
/// key is the active scene's name + "_BackgroundSprite" and holds the sprite's name,
/// "<sheet>_<suffix>"; the sprite is looked up among the sprites of the resource path
/// "Sprite Assets/<scene>/<sheet>". Without the key the scene's own wallpaper stays; a name
/// that cannot be found is logged and leaves both the wallpaper and the stored value alone.
class LoadBackground : public engine::Component {
    PHONESTORY_COMPONENT(LoadBackground)
public:
    /// The home-screen wallpaper image.
    engine::Ref<engine::ui::Image> background;

    /// The wallpaper key of the active scene.
    static std::string WallpaperKey(const std::string& sceneName);

    void onStart() override;

private:
    void loadWallpaper();
};
