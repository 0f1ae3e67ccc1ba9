/*
 * Makes textures and reads single pixels from them. Both factories end in create, which checks the
 * size and the byte count, so pixel can index the buffer from width and height without checking
 * its length again. A rejected request gives null.
 */
#include "engine/ui/Texture.h"

#include <algorithm>

namespace engine::ui {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
                 std::string path)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      rgba_(std::move(rgba)),
      path_(std::move(path)) {}

std::shared_ptr<const Texture> Texture::create(std::string name, int width, int height,
                                               std::vector<std::uint8_t> rgba, std::string path) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // The factors are widened before they are multiplied: 30000 × 30000 × 4 would overflow a
    // 32-bit int.
    if (!rgba.empty() &&
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<const Texture>(
        new Texture(std::move(name), width, height, std::move(rgba), std::move(path)));
}

std::shared_ptr<const Texture> Texture::solid(std::string name, int width, int height,
                                              Color color) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Adding 0.5 rounds to nearest because the cast truncates: 0.5 gives 128.0, stored as 128.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const std::uint8_t px[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = px[i % 4];
    }
    return create(std::move(name), width, height, std::move(rgba));
}

Color Texture::pixel(int x, int y) const {
    if (rgba_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::clear();
    }
    // Four bytes per pixel, row after row: with width 3, x = 2 and y = 1 start at (1 * 3 + 2) * 4
    // = 20.
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {rgba_[at] / 255.0f, rgba_[at + 1] / 255.0f, rgba_[at + 2] / 255.0f,
            rgba_[at + 3] / 255.0f};
}

}  // namespace engine::ui
