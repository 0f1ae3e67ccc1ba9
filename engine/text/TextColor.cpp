/*
 * Converts a colour written in markup to four 8-bit channels. A leading '#' selects the hex
 * reading and anything else the name table; a malformed hex form is not tried as a name.
 */
#include "engine/text/TextColor.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Only a is lowered, so b must already be in lower case, as the names in NamedColors are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values, which UTF-8
        // bytes can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) {
            return false;
        }
    }
    return true;
}

struct NamedColor {
    std::string_view name;
    TextColor color;
};

constexpr std::array<NamedColor, 10> NamedColors{{
    {"black", {0, 0, 0, 255}},
    {"white", {255, 255, 255, 255}},
    {"red", {255, 0, 0, 255}},
    {"green", {0, 255, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"orange", {255, 128, 0, 255}},
    {"purple", {160, 32, 240, 255}},
    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},
}};

}  // namespace

std::optional<TextColor> parseTextColor(std::string_view text) {
    // The empty check protects text[0]; empty text matches no name and gives nothing.
    if (text.empty() || text[0] != '#') {
        for (const NamedColor& named : NamedColors) {
            if (equalsIgnoringCase(text, named.name)) {
                return named.color;
            }
        }
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    std::array<int, 8> values{};
    // Also keeps the loop below within the eight slots of values.
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = hexDigit(digits[i]);
        if (values[i] < 0) {
            return std::nullopt;
        }
    }
    // Alpha stays at 255 when the text has only three or six digits.
    std::array<std::uint8_t, 4> channels{255, 255, 255, 255};
    bool shortForm = digits.size() <= 4;
    std::size_t count = shortForm ? digits.size() : digits.size() / 2;
    for (std::size_t c = 0; c < count; ++c) {
        // Times 17 repeats a digit, so "#f80" gives 255, 136, 0, the same as "#ff8800". In the
        // long form "80" gives 8 * 16 + 0 = 128.
        int value = shortForm ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
        channels[c] = static_cast<std::uint8_t>(value);
    }
    return TextColor{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
