/*
 * Decodes an image file through SDL_image into tightly packed RGBA bytes, builds a texture from
 * them and optionally registers a sprite over it. Each step that fails logs an error and returns
 * null, so the later steps run only on valid input.
 */
#include "engine/ui/ImageFile.h"

#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/ui/Resources.h"

namespace engine::ui {

namespace {
// Lets unique_ptr free the surfaces with SDL's own function on every return path, including the
// early ones.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::shared_ptr<const Texture> loadTextureFile(const std::filesystem::path& path, Log& log) {
    const std::string where = path.string();
    Surface loaded(IMG_Load(where.c_str()));
    if (!loaded) {
        log.error(fmt::format("image file could not be read: {}", IMG_GetError()), where);
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which gives the four
    // bytes per pixel used below.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        log.error(fmt::format("image file could not be converted: {}", SDL_GetError()), where);
        return nullptr;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    // Casting the width first makes the whole product std::size_t, so large pictures do not
    // overflow int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_LockSurface(rgba.get()) != 0) {
        log.error(fmt::format("image file could not be read: {}", SDL_GetError()), where);
        return nullptr;
    }
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < h; ++row) {
        // Rows are copied one by one because SDL may pad them: the source advances by pitch, the
        // target by exactly w * 4 bytes. A width of 3 copies 12 bytes per row whatever the pitch
        // is.
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * w * 4,
                    src + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    auto texture = Texture::create(path.stem().string(), w, h, std::move(pixels), where);
    if (!texture) {
        log.error("image file holds an empty picture", where);
    }
    return texture;
}

std::shared_ptr<const Sprite> addSpriteFile(Resources& resources, std::string_view resourcePath,
                                            const std::filesystem::path& path, Log& log, Vec2 pivot,
                                            float pixelsPerUnit) {
    auto texture = loadTextureFile(path, log);
    if (!texture) {
        return nullptr;
    }
    std::shared_ptr<const Sprite> sprite = Sprite::fromTexture(texture, pivot, pixelsPerUnit);
    if (!sprite) {
        log.error("image file gives no sprite: pixels per unit must be positive", path.string());
        return nullptr;
    }
    // Reached only with both texture and sprite made, so a failed load leaves the resources
    // unchanged.
    resources.addSprite(resourcePath, sprite);
    return sprite;
}

}  // namespace engine::ui
