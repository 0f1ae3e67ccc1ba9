#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace engine {
class Log;
}

namespace engine::ui {

class Resources;

/// Reads an image file (PNG, JPEG, BMP and the other formats SDL_image reads; the format is
/// told by the content) into a texture with RGBA pixels, named after the file name without its
/// extension and carrying the path. A missing, unreadable or damaged file logs one error
/// (context: the path) and gives null; it never throws. Needs no video device.
std::shared_ptr<const Texture> loadTextureFile(const std::filesystem::path& path, Log& log);

/// Reads an image file and registers the whole picture as one sprite (named after the file
/// name without its extension) under `resourcePath`. Gives the sprite, or null after the
/// logged error of loadTextureFile.
std::shared_ptr<const Sprite> addSpriteFile(Resources& resources, std::string_view resourcePath,
                                            const std::filesystem::path& path, Log& log,
                                            Vec2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = 100.0f);

}  // namespace engine::ui
