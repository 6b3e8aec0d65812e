/*
 * A value type of two floats whose componentwise operators are the base for the compound
 * assignments, interpolation and distance; it keeps no invariant, so infinities and NaN pass
 * through the arithmetic.
 */
#pragma once

#include <cmath>

namespace Engine::UI {

// A 2-D point or offset in UI units (y up).
struct Vector2 {
    float x = 0, y = 0;

    // Compares exactly, with no tolerance, and a NaN component makes a vector unequal even to
    // itself.
    friend bool operator==(const Vector2&, const Vector2&) = default;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    Vector2& operator-=(Vector2 b) { return *this = *this - b; }

    // Componentwise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // `t` is not clamped: from (0, 0) to (10, 20), 0.5 gives (5, 10) and 1.5 overshoots to (15,
    // 30).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

    // Without the square root, this is enough to compare two lengths.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

}  // namespace Engine::UI
