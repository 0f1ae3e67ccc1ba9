#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// A colour with 8 bits per channel, not premultiplied; a = 255 is opaque.
struct TextColor {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    friend bool operator==(const TextColor&, const TextColor&) = default;
};

/// Reads a colour as markup writes it: "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (hex digits in
/// either case), or one of the names black, white, red, green, blue, yellow, orange, purple,
/// grey/gray (any letter case). Anything else gives nothing.
std::optional<TextColor> parseTextColor(std::string_view text);

}  // namespace engine
