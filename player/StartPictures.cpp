/*
 * Walks the scene's active images, resolves each pixel-less texture to its file and decodes every
 * distinct file once, for TextureCache to adopt.
 */
#include "player/StartPictures.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFile.h"
#include "player/TextureCache.h"

namespace player {

std::vector<std::shared_ptr<const engine::ui::Texture>> decodeStartPictures(
    engine::Engine& engine, const std::filesystem::path& baseDirectory) {
    std::vector<std::shared_ptr<const engine::ui::Texture>> decoded;
    std::set<std::filesystem::path> seen;
    // Errors are the renderer's to report, once, when it draws the picture.
    engine::Log quiet;
    quiet.setCapture(false);
    for (const engine::ui::Image* image : engine.findAll<engine::ui::Image>()) {
        if (!image->isActiveAndEnabled() || !image->sprite || !image->sprite->texture()) {
            continue;
        }
        const engine::ui::Texture& texture = *image->sprite->texture();
        if (texture.hasPixels() || texture.path().empty()) {
            continue;
        }
        // Resolved by the same function that the cache uses for its lookup, so both sides name a
        // file alike.
        const std::filesystem::path file = TextureCache::fileOf(texture, baseDirectory);
        // Noted before the read, so an unreadable file shared by several images is tried just
        // once.
        if (!seen.insert(file).second) {
            continue;
        }
        if (auto read = engine::ui::loadTextureFile(file, quiet)) {
            decoded.push_back(std::move(read));
        }
    }
    return decoded;
}

}  // namespace player
