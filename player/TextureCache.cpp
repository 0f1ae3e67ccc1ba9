/*
 * Creates SDL textures on first request and keeps them under two keys: the address of a UI
 * texture, or the path text of an image file. Both routes upload their pixels through make. A
 * failed attempt is stored as a null handle, so later requests neither retry nor log it again. UI
 * texture entries go when prune finds their source expired; file entries stay.
 */
#include "player/TextureCache.h"

#include <fmt/core.h>

#include "engine/ui/ImageFile.h"

namespace player {

TextureCache::TextureCache(SDL_Renderer* renderer, engine::Log& log,
                           std::filesystem::path baseDirectory)
    : renderer_(renderer), log_(log), base_(std::move(baseDirectory)) {}

SDL_Texture* TextureCache::texture(const std::shared_ptr<const engine::ui::Texture>& texture) {
    if (!texture) {
        return nullptr;
    }
    // The weak source keeps no picture alive, and owner_before still works after it has expired.
    // The owner is the same when neither side orders before the other.
    auto it = textures_.find(texture.get());
    // A gone texture's address may have been taken by a new one: compare the owner too.
    if (it == textures_.end() || it->second.source.owner_before(texture) ||
        texture.owner_before(it->second.source)) {
        Entry entry{texture, make(*texture)};
        it = textures_.insert_or_assign(texture.get(), std::move(entry)).first;
    }
    return it->second.texture.get();
}

TextureHandle TextureCache::make(const engine::ui::Texture& texture) {
    // Keeps pixels loaded from a file alive until the upload below is done, since the raw pointer
    // then refers to this object.
    std::shared_ptr<const engine::ui::Texture> read;
    const engine::ui::Texture* pixels = &texture;
    if (!texture.hasPixels()) {
        if (texture.path().empty()) {
            log_.error(fmt::format("[Renderer] texture '{}' has neither pixels nor a file",
                                   texture.name()));
            return nullptr;
        }
        std::filesystem::path path = texture.path();
        read = engine::ui::loadTextureFile(path.is_relative() ? base_ / path : path, log_);
        if (!read) {
            return nullptr;  // loadTextureFile logged why
        }
        pixels = read.get();
    }
    TextureHandle out(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        pixels->width(), pixels->height()));
    // The last argument is the row length in bytes, four per RGBA pixel: a picture 100 pixels wide
    // has rows of 400.
    if (!out ||
        SDL_UpdateTexture(out.get(), nullptr, pixels->pixels().data(), pixels->width() * 4) != 0) {
        log_.error(fmt::format("[Renderer] cannot make a texture of {}x{} for '{}': {}",
                               pixels->width(), pixels->height(), texture.name(), SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.get(), SDL_ScaleModeLinear);
    return out;
}

SDL_Texture* TextureCache::file(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        TextureHandle made;
        std::filesystem::path p = path;
        if (auto read = engine::ui::loadTextureFile(p.is_relative() ? base_ / p : p, log_)) {
            made = make(*read);
        }
        it = files_.emplace(path, std::move(made)).first;
    }
    return it->second.get();
}

void TextureCache::prune() {
    // Erasing an entry destroys its SDL texture, so a pointer handed out for it must no longer be
    // in use.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace player
