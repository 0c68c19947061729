#pragma once
// Turns a collider's shape into Box2D fixtures on a body, for a given placement of the
// collider's Entity in the body's frame (or in the world, for the shared static body).
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/Collider.h"

class b2Body;
class b2Fixture;

namespace sd::detail {

/// Where the collider's Entity sits in the body's frame: position (world units), angle
/// (degrees) and the Entity's lossy scale.
struct Placement {
    Vec2 position;
    float angle = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    bool operator==(const Placement&) const = default;
};

/// Creates the fixtures (none when the scaled shape is degenerate) and appends them to out.
void buildFixtures(Collider& c, b2Body& body, const Placement& p, std::vector<b2Fixture*>& out);
void destroyFixtures(std::vector<b2Fixture*>& fixtures);
/// World-space bounds of the fixtures' shapes.
Bounds fixtureBounds(const std::vector<b2Fixture*>& fixtures);
/// The collider a fixture belongs to.
Collider* colliderOf(const b2Fixture* f);

}  // namespace sd::detail
