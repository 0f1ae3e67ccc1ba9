#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/ui/Texture.h"
#include "player/SdlHandles.h"

namespace player {

/// The renderer's copies of pictures: one SDL texture per UI texture (made from its pixels,
/// or read from its file when it has none) and one per image file of a sprite sheet.
///
/// A picture that cannot be had logs one error and gives null from then on. Entries of UI
/// textures that no sprite holds any more are dropped by prune(). The renderer and the log must
/// outlive the cache. Main thread only.
class TextureCache {
public:
    /// Relative file paths are read from `baseDirectory`.
    TextureCache(SDL_Renderer* renderer, engine::Log& log, std::filesystem::path baseDirectory);

    /// The SDL texture of a UI texture; null for a null texture or one that cannot be made.
    /// Valid until prune() finds the UI texture gone, or the cache goes.
    SDL_Texture* texture(const std::shared_ptr<const engine::ui::Texture>& texture);
    /// The SDL texture of an image file; null when it cannot be read. Valid for the cache's
    /// lifetime.
    SDL_Texture* file(const std::string& path);

    /// Drops the copies of UI textures that are gone.
    void prune();
    std::size_t size() const { return textures_.size() + files_.size(); }

private:
    struct Entry {
        std::weak_ptr<const engine::ui::Texture> source;
        TextureHandle texture;
    };
    TextureHandle make(const engine::ui::Texture& texture);

    SDL_Renderer* renderer_;
    engine::Log& log_;
    std::filesystem::path base_;
    std::unordered_map<const engine::ui::Texture*, Entry> textures_;
    std::unordered_map<std::string, TextureHandle> files_;
};

}  // namespace player
