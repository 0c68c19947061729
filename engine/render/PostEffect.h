#pragma once
// A full-screen effect with named parameters, applied by the renderer to the camera's
// picture (Camera::setPostEffect). Parameters are four floats each, set by name every frame
// from game code; a float parameter is (v, 0, 0, 0).
//
// Kinds the renderers know:
//   "AnalogGlitch" — a video glitch made of horizontal bands:
//     "_ScanLineJitter" (x: band displacement as a fraction of the width, y: threshold 0..1;
//                        a band moves only when its noise in -1..1 exceeds y in size),
//     "_VerticalJump"   (x: amount 0..1, y: running phase; the picture rolls vertically),
//     "_HorizontalShake" (x: fraction of the width the whole picture shakes by),
//     "_ColorDrift"     (x: fraction of the width red separates from green/blue,
//                        y: phase of the drift).
// Any other kind, or a disabled effect, passes the picture through unchanged.
//
// By default the effect covers the world picture only; with setCoversScreen(true) the screen
// overlays (the UI canvases) are drawn into the picture first, so the whole screen glitches.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace sd {

class PostEffect {
public:
    using Value = std::array<float, 4>;

    explicit PostEffect(std::string kind = "AnalogGlitch") : kind_(std::move(kind)) {}

    const std::string& kind() const { return kind_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    /// True: the screen overlays go through the effect too (default: the world only).
    bool coversScreen() const { return coversScreen_; }
    void setCoversScreen(bool on) { coversScreen_ = on; }

    void setFloat(std::string_view name, float v) { setVector(name, {v, 0, 0, 0}); }
    void setVector(std::string_view name, Value v);
    /// (0,0,0,0) when never set.
    Value vector(std::string_view name) const;
    float getFloat(std::string_view name) const { return vector(name)[0]; }
    bool has(std::string_view name) const;
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    std::string kind_;
    bool enabled_ = true;
    bool coversScreen_ = false;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace sd
