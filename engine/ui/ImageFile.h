#pragma once

#include <filesystem>
#include <memory>
#include <optional>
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

/// A picture's size in pixels as a PNG or JPEG file's header states it, read without decoding
/// the picture. Nothing for other formats, a missing file or a header that cannot be read.
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> readImageSize(const std::filesystem::path& path);

/// A texture for an image file, named and carrying the path as loadTextureFile's, made without
/// decoding the picture: for PNG and JPEG files only the header is read, and the texture has
/// the picture's size and path but no pixels; the renderer decodes it when it is first drawn
/// (a file damaged past its header is reported then). Other formats are read whole. Null after
/// a logged error (context: the path) when the file cannot be read.
std::shared_ptr<const Texture> openTextureFile(const std::filesystem::path& path, Log& log);

/// Registers the whole picture of an image file as one sprite (named after the file name
/// without its extension) under `resourcePath`, its texture from openTextureFile. Gives the
/// sprite, or null after a logged error when the file cannot be read.
std::shared_ptr<const Sprite> addSpriteFile(Resources& resources, std::string_view resourcePath,
                                            const std::filesystem::path& path, Log& log,
                                            Vec2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = 100.0f);

}  // namespace engine::ui
