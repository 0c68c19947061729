/*
 * Each frame tests for a hit from the current pose, then turns toward the target and moves. The
 * velocity is held in world axes between frames and passes through the projectile's own axes
 * around the turn, so it swings with the heading.
 */
#include "game/ship/TrackBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

using sd::Vec3;

Vec3 TrackBullet::toWorld(Vec3 local) const {
    const sd::Vec2 v = sd::math::rotate(local.xy(), entity().eulerAngles().z);
    return {v.x, v.y, local.z};
}

Vec3 TrackBullet::toLocal(Vec3 world) const {
    const sd::Vec2 v = sd::math::rotate(world.xy(), -entity().eulerAngles().z);
    return {v.x, v.y, world.z};
}

void TrackBullet::start() {
    // Update expects world axes, so the authored value is converted once here, before the first
    // flight step.
    speed = toWorld(speed);
}

bool TrackBullet::targetAhead() const {
    const sd::Entity* t = target.get();
    if (!t) return false;
    const Vec3 to = t->position() - entity().position();
    const Vec3 forward = entity().up();
    const float along = Vec3::dot(to, forward);
    // With the default hitDistance 1, a target 0.8 ahead can hit; one exactly 1 ahead or behind
    // cannot.
    if (along < 0 || along >= hitDistance) return false;
    const Vec3 across = to - forward * along;
    return across.length() <= hitRadius;
}

void TrackBullet::turn(float s) {
    const sd::Entity* aim = target.get();
    if (!aim) return;
    const Vec3 forward = entity().up();
    const Vec3 to = aim->position() - entity().position();
    // A target at the same spot gives a zero direction; the blend below then collapses to zero
    // length and the heading stays.
    finalForward = to.length() < 1e-5f ? Vec3{} : to.normalized();
    if ((forward - finalForward).sqrLength() < 1e-10f) return;
    float angle = 0;
    const float lengths = forward.length() * finalForward.length();
    if (lengths >= 1e-15f) {
        const float c = std::clamp(Vec3::dot(forward, finalForward) / lengths, -1.0f, 1.0f);
        angle = std::acos(c) * sd::math::kRadToDeg;
    }
    angleOffset = std::min(angle, static_cast<float>(rotateSpeed));
    // Share of the way to blend: at 90 degrees per second and 0.02 s, s is 1.8, so a 45 degree gap
    // gives t = 0.04.
    const float t = angleOffset <= 0 ? 1.0f : std::clamp(s / angleOffset, 0.0f, 1.0f);
    const Vec3 next = forward + (finalForward - forward) * t;
    if (next.length() < 1e-6f) return;  // exactly behind: no way round is better
    entity().setEulerAngles({0, 0, sd::math::angleOf(next.xy()) - 90.0f});
}

void TrackBullet::update() {
    if (targetAhead()) {
        entity().destroy();
        return;
    }
    const float dt = sd::Time::deltaTime();
    // Must precede the turn: converting afterwards would cancel the rotation and leave the old
    // flight direction.
    lastSpeed = toLocal(speed);
    turn(static_cast<float>(rotateSpeed) * dt);
    speed = toWorld(lastSpeed);
    entity().setPosition(entity().position() + speed * dt);
}
