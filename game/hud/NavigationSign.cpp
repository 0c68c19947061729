#include "game/hud/NavigationSign.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"

using sd::Vec2;
using sd::Vec3;

Vec2 NavigationSign::edgePoint(float x, float y, float w, float h) {
    const float cx = w * 0.5f, cy = h * 0.5f;
    if (y >= 0 && y <= h) {
        if (x < 0) return {0, cy + cx * (y - cy) / (cx - x)};
        if (x > w) return {w, cy + cx * (y - cy) / (x - cx)};
        return {x, y};
    }
    if (x < 0 || x > w) return {x < 0 ? 0.0f : w, y < 0 ? 0.0f : h};
    if (y < 0) return {cx + (x - cx) * cy / (cy - y), 0};
    return {cx + (x - cx) * cy / (y - cy), h};
}

void NavigationSign::place(sd::Entity& sign, Vec3 target, float k) {
    const float w = static_cast<float>(sd::Screen::width());
    const float h = static_cast<float>(sd::Screen::height());
    Vec2 ab = edgePoint(target.x, target.y, w, h);
    if (Vec3::distance(sign.position(), target) > 10.0f) {
        ab.x += ab.x > 0 ? -103.5f : 103.5f;
        ab.y += ab.y > 0 ? -54.0f : 54.0f;
    }
    // The sector's counters own the top of the screen's middle: the sign passes below them.
    const float below = h - kTopClearance * k;
    if (ab.y > below && std::abs(ab.x - 0.5f * w) < kTopHalfWidth * k) ab.y = below;
    sign.setPosition({ab.x, ab.y, 0});
    // The pointer (child 0) turns towards the target. Canvas space is y up, the screen y down.
    if (sd::Entity* pointer = sign.child(0)) {
        const float dx = target.x - ab.x, dy = ab.y - target.y;
        const float deg = std::atan2(dy, dx) * 57.29578f - 90.0f;
        pointer->setLocalEulerAngles({0, 0, deg});
    }
}
