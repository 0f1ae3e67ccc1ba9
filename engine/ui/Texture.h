#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Color.h"

namespace engine::ui {

/// A picture in memory: a name, a size in pixels and, optionally, its pixels and the file it
/// came from. Immutable once made; shared by the sprites cut from it through
/// shared_ptr<const Texture>, so it lives as long as some sprite uses it.
///
/// Pixels, when present, are RGBA with 8 bits per channel, rows from the top row down
/// (the order of image rows in a file), width × height × 4 bytes. A texture may carry no
/// pixels: then it only describes a picture that a renderer loads from `path()`.
class Texture {
public:
    /// Gives null when the size is not positive, or when pixels are given but their count is
    /// not width × height × 4.
    static std::shared_ptr<const Texture> create(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba = {},
                                                 std::string path = {});
    /// A texture of one colour (channels clamped to 0..1), for generated content and tests.
    static std::shared_ptr<const Texture> solid(std::string name, int width, int height,
                                                Color color);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The file the picture was read from; empty for generated textures.
    const std::string& path() const { return path_; }
    bool hasPixels() const { return !rgba_.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    /// The pixel at column x, row y (row 0 at the top); transparent black when out of range or
    /// when the texture has no pixels.
    Color pixel(int x, int y) const;

private:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
            std::string path);

    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::string path_;
};

}  // namespace engine::ui
