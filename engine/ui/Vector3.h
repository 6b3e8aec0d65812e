/*
 * The three-component counterpart of Vector2, with conversions both ways: widening needs an
 * explicit constructor call and narrowing goes through a named method, so a z is neither invented
 * nor lost unnoticed.
 */
#pragma once

#include <cmath>

#include "engine/ui/Vector2.h"

namespace Engine::UI {

// A 3-D point, offset or scale. UI nodes live in the plane z = 0 unless moved off it.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    // With two arguments z becomes 0, not 1, so a scale written as {2, 2} is flat in z.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    friend bool operator==(const Vector3&, const Vector3&) = default;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }

    static constexpr Vector3 One() { return {1, 1, 1}; }
    // `t` is not clamped, so values outside 0 to 1 extrapolate past the ends.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    constexpr Vector2 XY() const { return {x, y}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

}  // namespace Engine::UI
