#pragma once

#include <cmath>

namespace engine::ui {

/// A 2D vector of floats: a point or a distance. Its unit is whatever the caller says (screen
/// pixels, canvas units, texture pixels); every UI coordinate has x to the right and y upward.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    /// Component-wise product.
    Vec2 scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
    float length() const { return std::hypot(x, y); }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};

/// An axis-aligned rectangle: (x, y) is its lower-left corner (its minimum on both axes), with
/// y upward. It contains the points with x <= px <= x + width and y <= py <= y + height, edges
/// included, so a point on a shared edge lies in both neighbours (the topmost one wins a hit).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    static Rect fromMinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
};

}  // namespace engine::ui
