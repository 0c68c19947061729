#pragma once
// A small meteorite of the space walk (pooled kind smallYunshi). It spins and drifts along
// initRotateAngle, given by the spawner; 1 s after it bumps the walk area's inner boundary
// (the collider named "圆内部的碰撞体") it goes away and a new one is placed. It keeps moving
// while the run is held.
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/PoolIstae.h"

namespace sd {
struct Collision;
}

class SmallYunshi : public sd::Behaviour, public PoolIstae {
public:
    void update() override;
    void onCollisionEnter(const sd::Collision& collision) override;
    void OnEnter() override {}

    /// The bump on the inner boundary (the collision handler calls it for that collider).
    void TouchInnerBoundary();
    /// Goes away and asks the run controller for one new small meteorite.
    void InvokeCreaSmallYunshi();

    /// Name of the walk area's inner boundary collider.
    static constexpr const char* kInnerBoundary = "圆内部的碰撞体";

    std::vector<sd::Entity*> createPoints;
    /// Direction of travel (world units per second before runSpeed).
    sd::Vec3 initRotateAngle{};
    float speed = 40.0f;    // spin, degrees per second
    float runSpeed = 1.2f;  // drift, world units per second
};
