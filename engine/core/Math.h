#pragma once
// Small numeric helpers: angles in degrees, clamping, interpolation.
#include <algorithm>
#include <cmath>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace sd::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Inverse of lerp: where v lies between a and b (0..1 when inside); 0 when a == b.
constexpr float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }

/// Wraps an angle in degrees into (-180, 180].
inline float wrapAngle(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg <= -180.0f) deg += 360.0f;
    return deg;
}
/// Shortest signed difference b - a in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) { return wrapAngle(b - a); }
/// Moves an angle towards a target by at most maxDelta degrees along the shortest way.
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (std::fabs(d) <= maxDelta) return target;
    return current + (d > 0 ? maxDelta : -maxDelta);
}
/// Angle of a direction in degrees, counter-clockwise from +x.
inline float angleOf(Vec2 dir) { return std::atan2(dir.y, dir.x) * kRadToDeg; }
/// Unit direction of an angle in degrees, counter-clockwise from +x.
inline Vec2 direction(float deg) { return {std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)}; }
/// Rotates v counter-clockwise by deg degrees.
inline Vec2 rotate(Vec2 v, float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = d.length();
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}
inline bool approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

}  // namespace sd::math
