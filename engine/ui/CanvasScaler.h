#pragma once
// Scales a screen-space canvas to the screen. In ScaleWithScreenSize mode (the default) the
// canvas keeps the reference resolution's proportions: with match 0 the canvas width always
// spans referenceResolution.x canvas pixels, with match 1 its height spans
// referenceResolution.y, and values between blend the two ratios in log space, so a screen
// twice as wide and half as tall scales by 1 at match 0.5. Values of 1 or more act as 1 and
// values below 0 as 0 (the stored value is kept as set: the layout setting stores 1, 2 or 3).
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace sd::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode scaleMode() const { return mode_; }
    void setScaleMode(ScaleMode m) { mode_ = m; }
    /// Canvas pixels of the design (960 x 540 by default).
    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 r) { reference_ = r; }
    /// 0 = match width, 1 = match height.
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m) { match_ = m; }
    /// ConstantPixelSize: screen pixels per canvas pixel.
    float constantScaleFactor() const { return constant_; }
    void setConstantScaleFactor(float f) { constant_ = f; }

    /// Screen pixels per canvas pixel for a screen of that size.
    float scaleFactorFor(Vec2 screenPx) const;
    /// The ScaleWithScreenSize rule on its own.
    static float scaleWithScreenSize(Vec2 screenPx, Vec2 reference, float match);

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_{960, 540};
    float match_ = 0.0f;
    float constant_ = 1.0f;
};

}  // namespace sd::ui
