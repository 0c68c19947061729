#pragma once
// The 2D physics world of a scene (Box2D underneath): created on first use by any body or
// collider, stepped at each fixed step (0.02 s by default), and the home of the queries.
//   PhysicsWorld& w = PhysicsWorld::of(scene());
//   if (Collider* c = w.overlapCircle(pos, 5.0f, PhysicsLayers::mask({"Player"}))) ...
//
// Each physics step, in this order:
//   1. bodies and colliders switched on since the last step join the world; transforms that
//      code wrote (the Entity's or an ancestor's) move their bodies and static colliders;
//      layer, shape and type changes are applied;
//   2. the simulation advances by the step;
//   3. bodies the step moved write their pose back into their Entities;
//   4. contact events are dispatched (the simulation never calls game code itself).
//
// Contact events (onTriggerEnter/Exit for pairs with a trigger, onCollisionEnter/Exit for
// solid pairs) go to every Behaviour on the Entity of each collider of the pair, in a stable
// order: first the exits of pairs that ended outside a step (see below), then the exits and
// then the enters found by the step, each sorted by the pair's collider creation order; within
// a pair, the Entity of the older collider first; within an Entity, component order. A call
// is made only to a Behaviour that is on at that moment, on an Entity that is still in the
// activation it had when the event arose and is not marked for destruction: a handler that
// deactivates its Entity receives nothing more. Its partners still receive their events.
//
// Pairs ending outside a step: when a collider is disabled, removed, or its Entity
// deactivated or destroyed, each of its touching pairs ends at once. Its partner receives the
// exit at the next dispatch (after the next step), or during the destruction if the collider
// is destroyed first. The collider's own Entity receives the exit too if it is still active in
// the same activation (a disabled collider on an active Entity); a deactivated Entity receives
// none, as it is gone from the world. During a scene unload nothing is dispatched.
//
// Queries see the transforms as code left them: by default pending transform writes are
// synced into the world before each query (autoSyncTransforms). Results come in collider
// creation order. Triggers are included unless QueryTriggers::Ignore is given.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneSystem.h"

namespace sd {

class Collider;
class RigidBody;

enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    /// World units from the ray's origin, and the same as a fraction of the ray's length.
    float distance = 0.0f;
    float fraction = 0.0f;
};

class PhysicsWorld : public SceneSystem {
public:
    /// Runs after the other systems' fixed steps, so that they can drive bodies first.
    static constexpr int kOrder = 1000;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static PhysicsWorld& of(Scene& scene);

    /// World units per second squared; (0, -9.81) by default, but bodies default to a gravity
    /// scale of 0.
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    bool autoSyncTransforms() const { return autoSync_; }
    void setAutoSyncTransforms(bool on) { autoSync_ = on; }
    /// Applies pending transform writes and component changes to the world now.
    void syncTransforms();

    // --- queries (world units; layerMask bits are layer indices)
    Collider* overlapCircle(Vec2 point, float radius,
                            std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                            QueryTriggers triggers = QueryTriggers::Include);
    std::vector<Collider*> overlapCircleAll(
        Vec2 point, float radius, std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
        QueryTriggers triggers = QueryTriggers::Include);
    Collider* overlapPoint(Vec2 point, std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                           QueryTriggers triggers = QueryTriggers::Include);
    std::vector<Collider*> overlapPointAll(
        Vec2 point, std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
        QueryTriggers triggers = QueryTriggers::Include);
    /// A box of `size` centred on `center`, turned by `angle` degrees.
    std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angle,
                                         std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                         QueryTriggers triggers = QueryTriggers::Include);
    /// The nearest hit along the ray (direction need not be unit length; ties go to the
    /// older collider). A ray starting inside a shape does not hit that shape.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                      QueryTriggers triggers = QueryTriggers::Include);
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction,
                                       float distance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = PhysicsLayers::kDefaultQueryMask,
                                       QueryTriggers triggers = QueryTriggers::Include);

    /// True while the two colliders touch (as of the last step).
    bool isTouching(const Collider& a, const Collider& b) const;
    int bodyCount() const;
    int colliderCount() const;
    /// Touching collider pairs after the last step.
    int touchingPairCount() const;

    int order() const override { return kOrder; }
    void fixedStep(float dt) override;
    void onSceneUnload() override;

private:
    struct Impl;
    friend class Collider;
    friend class RigidBody;

    // Called by the components.
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void bodyChanged(RigidBody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderDestroyed(Collider& c);
    void colliderChanged(Collider& c);

    std::unique_ptr<Impl> impl_;
    bool autoSync_ = true;
};

}  // namespace sd
