#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/SpriteSheetAsset.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Engine;
namespace ui {
class Image;
}
}  // namespace engine

namespace content {

struct SceneFile;

/// The pictures of the game in their files under content/pictures/ (the layout is in
/// docs/scene-format.md), loaded through the engine's image loader and registered with its
/// Resources. A picture that has no file yet is a generated placeholder, named in a warning,
/// so that a scene plays before its pictures exist and real ones simply appear.
class ScenePictures {
public:
    /// content/pictures under the source tree (PHONESTORY_SOURCE_DIR, else the tree the
    /// program was built from).
    static std::filesystem::path root();

    /// The resource path of a scene's picture folder: "Sprite Assets/<scene>/<folder>".
    static std::string resourcePath(std::string_view scene, std::string_view folder);
    /// The sprite name of a picture in a folder: "<folder>_<name>", the form the wallpaper
    /// restore looks up.
    static std::string spriteName(std::string_view folder, std::string_view name);

    /// Registers every wallpaper file of the scene's folder, the default wallpaper (a
    /// placeholder when it has no file) and every gallery picture the scene file names.
    /// Call once per engine run, before the scene loads.
    static void registerScene(engine::Engine& engine, const SceneFile& scene);

    /// A registered picture of the scene's folder, or null.
    static std::shared_ptr<const engine::ui::Sprite> find(engine::Engine& engine,
                                                          std::string_view scene,
                                                          std::string_view folder,
                                                          std::string_view name);

    /// An app icon (content/pictures/icons/<app>.png), or a placeholder of the app's colour.
    static std::shared_ptr<const engine::ui::Sprite> icon(engine::Engine& engine,
                                                          std::string_view app);
    /// A contact's picture (content/pictures/avatars/<key>.png), or null: the list then
    /// shows the contact's initial.
    static std::shared_ptr<const engine::ui::Sprite> avatar(engine::Engine& engine,
                                                            std::string_view key);
    /// The sheets of the scene's gallery pictures for inline pictures in texts: the sheet
    /// named like a picture holds that picture whole as its only picture, index 0
    /// (`<sprite="pier" index=0>`). Gives null for other names.
    static engine::SpriteSheetResolver inlineSheets(engine::Engine& engine, const SceneFile& scene);
    /// A white rounded rectangle for bubbles, cards and buttons, the same for every call; its
    /// border makes sliced images keep round corners of RoundedRadius canvas units.
    static std::shared_ptr<const engine::ui::Sprite> rounded();
    static constexpr float RoundedRadius = 24.0f;
    /// Gives `image` rounded corners of `radius` canvas units at any size.
    static void roundCorners(engine::ui::Image& image, float radius = RoundedRadius);
    /// A white disc, for avatars, badges and switch knobs.
    static std::shared_ptr<const engine::ui::Sprite> disc();
};

}  // namespace content
