#pragma once
// A homing projectile (not pooled): it turns toward a fixed target at a limited rate and flies
// on, and destroys itself when the target lies less than a unit ahead along its heading. In
// this 2D game the projectile's forward axis is its up axis. Units: world units, seconds,
// degrees. When the target is gone (destroyed, or put back in its pool) the projectile stops
// turning and flies straight on along its last heading.
#include "engine/core/Vec3.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Behaviour.h"

class TrackBullet : public sd::Behaviour {
public:
    void start() override;
    void update() override;

    /// The hit check: the target within `hitDistance` ahead along the heading and within
    /// `hitRadius` of the line (the projectile's own ray toward it).
    bool targetAhead() const;
    /// One turning step of at most `s` (the frame's share of rotateSpeed); none without a target.
    void turn(float s);

    /// Set by the scene; take it with EntityRef::forFlight so that a pooled target that is put
    /// away is not followed into its next flight.
    sd::EntityRef target;
    sd::Vec3 speed{0, 5, 0};       // given in the projectile's own axes, world units per second
    sd::Vec3 lastSpeed{};
    int rotateSpeed = 90;  // degrees per second
    sd::Vec3 finalForward{};
    float angleOffset = 0;
    /// Designer values of the hit check, world units.
    float hitDistance = 1.0f;
    float hitRadius = 0.5f;

private:
    sd::Vec3 toWorld(sd::Vec3 local) const;
    sd::Vec3 toLocal(sd::Vec3 world) const;
};
