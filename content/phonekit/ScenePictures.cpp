#include "content/phonekit/ScenePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "content/phonekit/SceneFile.h"
#include "engine/core/ContentDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Texture.h"

namespace content {

namespace ui = engine::ui;

namespace {

constexpr const char* GalleryFolder = "Gallery";
constexpr const char* IconsPath = "Sprite Assets/icons";
constexpr const char* AvatarsPath = "Sprite Assets/avatars";

/// The picture file of `name` in `folder`, .jpg before .png; empty when there is none.
std::filesystem::path pictureFile(const std::filesystem::path& folder, std::string_view name) {
    // The first extension with a regular file wins, so pier.jpg hides pier.png. The extension is
    // appended rather than replaced, which keeps names with dots whole: "v1.2" looks for
    // "v1.2.jpg".
    for (const char* extension : {".jpg", ".jpeg", ".png"}) {
        std::filesystem::path file = folder / (std::string(name) + extension);
        // With the error_code overload, a path that cannot be examined counts as having no file
        // instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file;
        }
    }
    return {};
}

// Wraps the texture in a sprite and names it while it is still mutable; callers get it as const.
// Null from fromTexture is passed on.
std::shared_ptr<const ui::Sprite> named(std::shared_ptr<const ui::Texture> texture,
                                        std::string name) {
    std::shared_ptr<ui::Sprite> sprite = ui::Sprite::fromTexture(std::move(texture));
    if (sprite != nullptr) {
        sprite->setName(std::move(name));
    }
    return sprite;
}

/// A vertical two-colour gradient whose hues come from `seed`, standing in for a picture.
std::shared_ptr<const ui::Texture> placeholder(const std::string& seed, int width, int height) {
    // std::hash repeats its result within one run, so a seed keeps its colour while the program
    // runs; another standard library may give other colours.
    const std::size_t hash = std::hash<std::string>{}(seed);
    const float hue = static_cast<float>(hash % 360) / 360.0f;
    // Maps a cosine to 0..1. The three shifts lie about a third of a turn apart, so hue 0 gives
    // red 1.0 and green and blue about 0.26.
    auto channel = [](float h, float shift) {
        return 0.5f + 0.5f * std::cos(6.2831853f * (h + shift));
    };
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the first row to 1 in the last; the max keeps a one-row picture from
        // dividing by zero.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        for (int x = 0; x < width; ++x) {
            // Brightness falls from 0.70 in the first row to 0.25 in the last.
            const float light = 0.25f + 0.45f * (1.0f - t);
            rgba.push_back(static_cast<std::uint8_t>(255 * light * channel(hue, 0.0f)));
            rgba.push_back(static_cast<std::uint8_t>(255 * light * channel(hue, 0.33f)));
            rgba.push_back(static_cast<std::uint8_t>(255 * light * channel(hue, 0.67f)));
            rgba.push_back(255);
        }
    }
    return ui::Texture::create("placeholder " + seed, width, height, std::move(rgba));
}

/// A white shape of `size` pixels whose alpha is 1 inside `inside(x, y)` (pixel centres).
std::shared_ptr<ui::Sprite> shape(const char* name, int size,
                                  const std::function<float(float, float)>& coverage) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The clamp lets a coverage function return a plain distance to the edge: well inside
            // becomes 1, well outside 0, and the one-pixel band between gives a smooth edge.
            const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(255 * a)});
        }
    }
    std::shared_ptr<ui::Sprite> sprite =
        ui::Sprite::fromTexture(ui::Texture::create(name, size, size, std::move(rgba)));
    sprite->setName(name);
    return sprite;
}

/// Registers the picture `name` of a scene folder: its file, else a placeholder (warned
/// about when `warn`). Gives the sprite.
std::shared_ptr<const ui::Sprite> registerPicture(engine::Engine& engine, const SceneFile& scene,
                                                  const std::string& folder,
                                                  const std::string& name, bool warn) {
    const std::filesystem::path file =
        pictureFile(ScenePictures::root() / scene.scene / folder, name);
    std::shared_ptr<const ui::Texture> texture;
    if (!file.empty()) {
        texture = ui::openTextureFile(file, engine.log());
    }
    // Reached with null both when no file exists and when the file could not be opened, so a
    // broken picture gets a placeholder too.
    if (texture == nullptr) {
        if (warn) {
            engine.log().warning("[PhoneKit] No picture '" + name + "' in " +
                                     (ScenePictures::root() / scene.scene / folder).string() +
                                     "; a placeholder stands in",
                                 scene.scene);
        }
        // The scene is part of the seed, so equally named pictures of two scenes are hashed
        // separately. 54 by 96 is a 9:16 portrait.
        texture = placeholder(scene.scene + "/" + name, 54, 96);
    }
    auto sprite = named(std::move(texture), ScenePictures::spriteName(folder, name));
    ui::Resources::of(engine).addSprite(ScenePictures::resourcePath(scene.scene, folder), sprite);
    return sprite;
}

// Gives the sprite `name` at the resource path `path`, loading it from `fileFolder` under root()
// on the first request. Resources itself is the cache, and sprites here carry the bare name,
// without the folder prefix that registerPicture adds.
std::shared_ptr<const ui::Sprite> lookup(engine::Engine& engine, const char* path,
                                         std::string_view name, const std::string& fileFolder,
                                         bool placeholderWhenMissing) {
    auto& resources = ui::Resources::of(engine);
    if (auto found = resources.findSprite(path, name)) {
        return found;
    }
    const std::filesystem::path file = pictureFile(ScenePictures::root() / fileFolder, name);
    std::shared_ptr<const ui::Texture> texture;
    if (!file.empty()) {
        texture = ui::openTextureFile(file, engine.log());
    }
    // Nothing is registered for this miss, so each further request searches the disk again and
    // finds a file added meanwhile. A placeholder, by contrast, is registered below and then
    // answers later requests.
    if (texture == nullptr && !placeholderWhenMissing) {
        return nullptr;
    }
    if (texture == nullptr) {
        texture = placeholder(std::string(name), 8, 8);
    }
    auto sprite = named(std::move(texture), std::string(name));
    resources.addSprite(path, sprite);
    return sprite;
}

}  // namespace

std::filesystem::path ScenePictures::root() {
    return engine::contentDirectory() / "pictures";
}

std::string ScenePictures::resourcePath(std::string_view scene, std::string_view folder) {
    return "Sprite Assets/" + std::string(scene) + "/" + std::string(folder);
}

std::string ScenePictures::spriteName(std::string_view folder, std::string_view name) {
    return std::string(folder) + "_" + std::string(name);
}

void ScenePictures::registerScene(engine::Engine& engine, const SceneFile& scene) {
    // The set drops duplicates, so beach.jpg and beach.png, or a default wallpaper that also has a
    // file, are registered once.
    std::set<std::string> wallpapers;
    std::error_code error;
    const std::filesystem::path folder = root() / scene.scene / scene.wallpaperFolder;
    // A folder that cannot be opened gives an empty range through `error`, and the scene still
    // gets its default wallpaper.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".jpg" || extension == ".jpeg" || extension == ".png") {
            // Only the stem is kept; pictureFile later picks the extension by its own order.
            wallpapers.insert(entry.path().stem().string());
        }
    }
    wallpapers.insert(scene.defaultWallpaper);
    for (const std::string& name : wallpapers) {
        registerPicture(engine, scene, scene.wallpaperFolder, name, true);
    }
    // Gathers names from gallery items, page posts and multimedia panels first, so a picture used
    // in several places is loaded once.
    std::set<std::string> gallery;
    for (const auto& item : scene.gallery) {
        gallery.insert(item.picture);
    }
    for (const auto& page : scene.pages) {
        for (const auto& post : page.posts) {
            // An empty name means the post has no picture; inserting it would register a
            // placeholder for nothing.
            if (!post.picture.empty()) {
                gallery.insert(post.picture);
            }
        }
    }
    for (const auto& panel : scene.multimedia) {
        if (!panel.picture.empty()) {
            gallery.insert(panel.picture);
        }
    }
    for (const std::string& name : gallery) {
        registerPicture(engine, scene, GalleryFolder, name, true);
    }
}

// Asks Resources alone, never the disk: a file that registerScene did not register is not found
// here.
std::shared_ptr<const ui::Sprite> ScenePictures::find(engine::Engine& engine,
                                                      std::string_view scene,
                                                      std::string_view folder,
                                                      std::string_view name) {
    return ui::Resources::of(engine).findSprite(resourcePath(scene, folder),
                                                spriteName(folder, name));
}

std::shared_ptr<const ui::Sprite> ScenePictures::icon(engine::Engine& engine,
                                                      std::string_view app) {
    return lookup(engine, IconsPath, app, "icons", true);
}

std::shared_ptr<const ui::Sprite> ScenePictures::avatar(engine::Engine& engine,
                                                        std::string_view key) {
    return lookup(engine, AvatarsPath, key, "avatars", false);
}

std::shared_ptr<const ui::Sprite> ScenePictures::rounded() {
    static const std::shared_ptr<const ui::Sprite> sprite = [] {
        static constexpr float Radius = RoundedRadius;
        auto made = shape("rounded", 64, [](float x, float y) {
            // (cx, cy) is the nearest point of the inner square from 24 to 40. Pixel (32.5, 0.5)
            // is 23.5 away from it, giving 1, opaque; corner pixel (0.5, 0.5) is about 33.2 away,
            // giving a negative value, transparent.
            const float cx = std::clamp(x, Radius, 64.0f - Radius);
            const float cy = std::clamp(y, Radius, 64.0f - Radius);
            // The extra 0.5 centres the soft edge on the radius: alpha is one half at a distance
            // of exactly 24.
            return Radius + 0.5f - std::hypot(x - cx, y - cy);
        });
        // The corners keep their size whatever the image's: a sliced image needs the border.
        made->setBorder({Radius, Radius, Radius, Radius});
        return std::shared_ptr<const ui::Sprite>(std::move(made));
    }();
    return sprite;
}

// The resolver owns a snapshot of the sheets and keeps no reference to engine or scene. Gallery
// pictures registered after this call are unknown to it.
engine::SpriteSheetResolver ScenePictures::inlineSheets(engine::Engine& engine,
                                                        const SceneFile& scene) {
    using Sheets =
        std::map<std::string, std::shared_ptr<const engine::SpriteSheetAsset>, std::less<>>;
    auto sheets = std::make_shared<Sheets>();
    for (const auto& sprite :
         ui::Resources::of(engine).loadAllSprites(resourcePath(scene.scene, GalleryFolder))) {
        const ui::Texture& texture = *sprite->texture();
        if (texture.path().empty()) {
            continue;  // a placeholder has no file for the renderer to draw from
        }
        // Undoes the prefix from spriteName by cutting at the first underscore only:
        // "Gallery_old_pier" becomes "old_pier".
        const std::string name = sprite->name().substr(sprite->name().find('_') + 1);
        auto sheet = std::make_shared<engine::SpriteSheetAsset>(name, texture.path(),
                                                                texture.width(), texture.height());
        sheet->addGlyph(name, {0, 0, texture.width(), texture.height()});
        sheets->emplace(name, std::move(sheet));
    }
    return [sheets](std::string_view name) -> std::shared_ptr<const engine::SpriteSheetAsset> {
        auto found = sheets->find(name);
        return found != sheets->end() ? found->second : nullptr;
    };
}

// Overwrites the image's sprite and type, so it suits plain backgrounds, not an image that already
// shows a picture.
void ScenePictures::roundCorners(ui::Image& image, float radius) {
    image.sprite = rounded();
    image.type = ui::ImageType::Sliced;
    image.pixelsPerUnitMultiplier = radius / RoundedRadius;
}

std::shared_ptr<const ui::Sprite> ScenePictures::disc() {
    // Radius 32 around the centre of the 64-pixel square, with the same half-pixel soft edge as
    // rounded().
    static const std::shared_ptr<const ui::Sprite> sprite = shape(
        "disc", 64, [](float x, float y) { return 32.5f - std::hypot(x - 32.0f, y - 32.0f); });
    return sprite;
}

}  // namespace content
