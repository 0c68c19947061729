/*
 * A plain value type with component-wise arithmetic, mostly usable in constant expressions; the
 * members that need a square root are not constexpr. Operators return new values, while the
 * compound forms change the vector in place. It widens from Vec2 silently but narrows back only on
 * request.
 */
#pragma once
// Three 32-bit floats: positions, Euler angles in degrees, scales.
#include <cmath>

#include "engine/core/Vec2.h"

namespace sd {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}  // NOLINT: implicit on purpose

    constexpr Vec2 xy() const { return {x, y}; }
    // Explicit because the conversion discards z.
    constexpr explicit operator Vec2() const { return {x, y}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not checked for: the components become infinite or NaN, so callers test the length
    // first, as math::moveTowards does.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares components exactly, without a tolerance.
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Spares the square root where only a comparison is needed, as in the unit sphere test of
    // Random.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        // Vectors of length 1e-5 or less give zero instead of a division by almost nothing; (3, 4,
        // 0) gives (0.6, 0.8, 0).
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    /// Component-wise product (scales).
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace sd
