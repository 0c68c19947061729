#pragma once
// An axis-aligned rectangle: a RectTransform's rect in its own local space (canvas pixels,
// relative to the pivot), or a screen area (pixels, bottom-left origin, y up).
#include "engine/core/Vec2.h"

namespace sd::ui {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const UiRect&) const = default;
    static constexpr UiRect fromMinMax(Vec2 lo, Vec2 hi) {
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

}  // namespace sd::ui
