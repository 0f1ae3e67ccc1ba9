#pragma once

namespace engine::ui {

/// A colour with float channels, nominally 0..1, not premultiplied; a = 1 is opaque. Values
/// outside 0..1 are kept (a renderer clamps them).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    /// Channel-wise product: how a tint modulates a colour.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    /// Black with alpha 0: invisible, yet a graphic of this colour still takes pointer hits.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine::ui
