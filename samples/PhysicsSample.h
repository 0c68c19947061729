#pragma once
// "sample-physics": solid balls bouncing off walls and bumpers, a trigger zone that lights up
// while balls are inside it, and a layer-matrix example: "ghost" balls on their own layer pass
// through the ordinary balls but still bounce off the walls. Click to drop a ball, G switches
// the kind dropped, Space kicks every ball.
#include "engine/core/Vec2.h"

namespace sd {
class Entity;
class Scene;
}  // namespace sd

namespace sd::samples {

/// The sample's physics layers (defined on first use; the two ball layers do not collide).
struct PhysicsSampleLayers {
    int ball = 0;
    int ghost = 0;
    int zone = 0;
    static PhysicsSampleLayers get();
};

/// The world rectangle inside the walls (world units).
struct PhysicsArena {
    static constexpr float kLeft = -8.0f, kRight = 8.0f, kBottom = -4.1f, kTop = 3.5f;
    static bool contains(Vec2 p, float margin = 0.0f) {
        return p.x > kLeft + margin && p.x < kRight - margin && p.y > kBottom + margin &&
               p.y < kTop - margin;
    }
};

class PhysicsSample {
public:
    static void build(Scene& scene);
    /// A ball (radius 0.35 world units) at `position` moving at `velocity` (units per second).
    static Entity& spawnBall(Scene& scene, Vec2 position, Vec2 velocity, bool ghost, int number);
};

}  // namespace sd::samples
