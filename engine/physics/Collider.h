#pragma once
// Base of the 2D colliders (BoxCollider, CircleCollider, PolygonCollider). A collider gives
// its Entity a shape in the physics world: solid (bodies bounce off it, onCollisionEnter/Exit)
// or a trigger (nothing bounces, onTriggerEnter/Exit). It belongs to the nearest RigidBody on
// its Entity or an ancestor; without one it is static (it never moves by physics but follows
// its transform when code moves it). The shape is scaled by the Entity's lossy scale; the
// offset is in the Entity's local units. Collisions are filtered by the Entity's layer
// (see PhysicsLayers).
//
// Contacts are dispatched after each physics step to every Behaviour on this collider's own
// Entity (see PhysicsWorld for the rules).
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

class b2Fixture;

namespace sd {

class PhysicsWorld;
class RigidBody;

/// A world-space axis-aligned box.
struct Bounds {
    Vec2 min;
    Vec2 max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

class Collider : public Component {
public:
    enum class Shape { Box, Circle, Polygon };
    ~Collider() override;

    Shape shape() const { return shape_; }

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Centre of the shape in the Entity's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// Surface friction (0.4 by default) and bounciness (0 = no bounce, 1 = full).
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// The body this collider is attached to, or nullptr when it is static on its own.
    RigidBody* attachedRigidBody() const { return body_; }
    /// True while the collider has a shape in the world (on, its body on, size not zero).
    bool isSimulated() const { return !fixtures_.empty(); }
    /// World-space bounds of the shape as last placed in the world (empty when not simulated).
    Bounds bounds() const;

    void onEnable() final;
    void onDisable() final;

protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    /// Subclasses call this when their size changes.
    void markShapeDirty();
    void onDestroyedInternal() override;

private:
    friend class PhysicsWorld;

    Shape shape_;
    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // World bookkeeping.
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool registered_ = false;
    bool needsResolve_ = true;
    bool suspended_ = false;  // its RigidBody is off: no shape in the world
    std::uint64_t structureKey_ = 0;
    bool shapeDirty_ = true;
    std::uint64_t placeKey_ = 0;
    int filterLayer_ = -1;
    // The placement the fixtures were built for (body-local, or world when static).
    Vec2 builtPosition_;
    float builtAngle_ = 0.0f;
    Vec2 builtScale_;
};

}  // namespace sd
