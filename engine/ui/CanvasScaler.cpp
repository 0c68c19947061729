/*
 * Turns a screen size into screen pixels per canvas pixel, falling back to 1 for sizes or
 * constants that are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Math.h"

namespace sd::ui {

float CanvasScaler::scaleWithScreenSize(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float m = math::clamp01(std::isnan(match) ? 0.0f : match);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Screen 1920 x 540 on reference 960 x 540: logs 1 and 0, so match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(math::lerp(logW, logH, m));
}

float CanvasScaler::scaleFactorFor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_ > 0 ? constant_ : 1.0f;
    return scaleWithScreenSize(screen, reference_, match_);
}

}  // namespace sd::ui
