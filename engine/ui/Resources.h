#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace engine::ui {

/// The engine's resource table for pictures: resource paths ("Sprite Assets/Marrowgate
/// Scene/Wallpapers") mapped to the sprites registered under them. Content registers the
/// sprites (cut from image files read with ImageFile.h, or from generated textures) when the
/// program starts; game code looks them up by path. Nothing here reads files.
///
/// Paths are compared exactly (letter case counts) after leading and trailing "/" are
/// dropped. A path lies under another when it equals it or continues it after a "/":
/// "A/B/C" lies under "A/B", "A/BC" does not.
///
/// Reach it with `Resources::of(engine)`; one per engine run.
class Resources {
public:
    explicit Resources(Engine& engine);
    static Resources& of(Engine& engine);

    /// Adds a sprite under `path`, after those already there. A null sprite is refused with a
    /// logged warning.
    void addSprite(std::string_view path, std::shared_ptr<const Sprite> sprite);
    /// Removes every sprite under `path` (sub-paths included). Sprites already handed out stay
    /// valid.
    void removeSprites(std::string_view path);

    /// Every sprite under `path`, in a stable order: paths in byte order (the path itself
    /// first, then its sub-paths), the sprites of one path in the order they were added.
    /// Empty when nothing lies under the path.
    std::vector<std::shared_ptr<const Sprite>> loadAllSprites(std::string_view path) const;
    /// The first sprite of loadAllSprites(path) named exactly `name`, or null.
    std::shared_ptr<const Sprite> findSprite(std::string_view path, std::string_view name) const;

    std::size_t spriteCount() const;

private:
    static std::string_view normalise(std::string_view path);
    static bool lies(std::string_view candidate, std::string_view under);

    Log& log_;
    std::map<std::string, std::vector<std::shared_ptr<const Sprite>>, std::less<>> byPath_;
};

}  // namespace engine::ui
