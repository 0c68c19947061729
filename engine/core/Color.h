/*
 * Holds a colour as four floats and converts it to and from bytes. Values are stored as given;
 * only the way out through toByte clamps them, so sums and blends may leave 0..1 in between. A
 * byte passed through rgb8 comes back unchanged from r8 and its siblings.
 */
#pragma once
// Linear RGBA colour, each channel 0..1.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sd {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Compares the floats exactly, so a blended colour may differ from a constant it looks equal
    // to.
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // t is not clamped: 0 gives x, and 2 goes as far beyond y as y is from x.
    static constexpr Color lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    /// Channels as bytes 0..255 (clamped, rounded).
    std::uint8_t r8() const { return toByte(r); }
    std::uint8_t g8() const { return toByte(g); }
    std::uint8_t b8() const { return toByte(b); }
    std::uint8_t a8() const { return toByte(a); }

    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a basic colour name ("red", "white", ...).
    static std::optional<Color> parse(std::string_view text);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

private:
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // a half rounds: 0.5 gives 127.5 + 0.5 = 128.
    static std::uint8_t toByte(float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace sd
