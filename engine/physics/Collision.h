#pragma once
// What a Behaviour's onCollisionEnter/onCollisionExit receives about a solid contact.
// Built by the physics world after a step, for each side of a touching pair; valid during
// the call only (keep an EntityRef, not the pointers, to remember the other object).
#include <vector>

#include "engine/core/Vec2.h"

namespace sd {

class Collider;
class Entity;
class RigidBody;

/// One point of a solid contact, in world units.
struct ContactPoint {
    Vec2 point;
    /// Unit normal pointing from the other collider towards this one (the way this one is
    /// pushed out).
    Vec2 normal;
    /// Negative when the shapes overlap (world units).
    float separation = 0.0f;
};

struct Collision {
    /// The other collider, its Entity and the body it is attached to (nullptr for a collider
    /// without a body). collider and entity are never null.
    Collider* collider = nullptr;
    Entity* entity = nullptr;
    RigidBody* rigidBody = nullptr;
    /// The collider of the receiving Entity that is in the contact.
    Collider* thisCollider = nullptr;
    /// Contact points (on enter; empty on exit).
    std::vector<ContactPoint> contacts;
    /// The other body's velocity minus this body's, in world units per second: on enter the
    /// velocities just before the step that made the contact, on exit those after it.
    Vec2 relativeVelocity;
};

}  // namespace sd
