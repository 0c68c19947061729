#pragma once
// A simulated body for the colliders on its Entity and on descendants that have no body of
// their own. Dynamic bodies move under velocity, forces and contacts; kinematic bodies move by
// their velocity only and push dynamic ones; static bodies never move by themselves. The type
// can be switched at any time. Gravity scale defaults to 0 (this game is in space).
//
// Units: positions in world units, velocities in world units per second, angles in degrees
// (counter-clockwise), angular velocity in degrees per second, mass in kilograms.
//
// Transform and body: a transform written by code (the Entity's or any ancestor's) moves the
// body there before the next physics step (velocity is kept); after the step, bodies that the
// step moved (dynamic, or kinematic with a velocity) write their pose back into the Entity.
// Values set while the body is off (Entity inactive) are kept and applied when it comes back;
// a body switched off keeps its velocity for then. A disabled RigidBody component takes its
// colliders out of the world until it is enabled again; a removed one leaves them static.
//
// Pitfall (Box2D rule): a kinematic or static body never touches another kinematic or static
// body, triggers included; give moving game objects dynamic bodies and drive them by velocity
// or by their transform.
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

class b2Body;

namespace sd {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode {
    Force,    // newtons, applied over the next step
    Impulse,  // newton-seconds, an instant change of momentum
};

class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Total mass, whatever the collider sizes (1 by default).
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Velocity damping per second (0 = none) and angular damping (0.05 by default).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Continuous collision for fast small bodies (off by default).
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    // --- constraints: frozen axes are not moved by the simulation (code may still move them)
    bool freezePositionX() const { return freezeX_; }
    bool freezePositionY() const { return freezeY_; }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezePosition(bool x, bool y);
    void setFreezeRotation(bool frozen);
    /// Clears every freeze.
    void clearConstraints();

    /// The body's pose (world units, degrees); the Entity's when the body is off.
    Vec2 position() const;
    float rotation() const;
    /// Moves the body to a world point during the next step (kinematic and dynamic bodies
    /// sweep there and push what is in the way; a static body is placed there).
    void movePosition(Vec2 target);
    void moveRotation(float degrees);
    /// Dynamic bodies only, while the body is on (ignored otherwise). A force acts over the
    /// next step; an impulse changes the velocity at once.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    /// True while the body takes part in the simulation (component on).
    bool isSimulated() const { return body_ != nullptr; }

    void onEnable() final;
    void onDisable() final;

private:
    friend class PhysicsWorld;

    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;
    float angularVelocity_ = 0.0f;  // degrees per second
    float gravityScale_ = 0.0f;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool continuous_ = false;
    bool freezeX_ = false;
    bool freezeY_ = false;
    bool freezeRotation_ = false;

    // Pending requests for the next step.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec2 movePosition_;
    float moveRotation_ = 0.0f;

    // World bookkeeping.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::uint64_t poseKey_ = 0;
    bool massDirty_ = true;
    std::vector<Collider*> attached_;
    // The step in progress: pose before it, velocity it started with, velocity to restore
    // after a movePosition/moveRotation.
    Vec2 stepStartPosition_;
    float stepStartAngle_ = 0.0f;  // radians
    Vec2 stepStartVelocity_;
    Vec2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0.0f;
};

}  // namespace sd
