/*
 * Settings live in members, so they hold while there is no Box2D body, and are passed on to the
 * live body once body_ is set. Velocity and pose are read from the live body when there is one,
 * because the simulation changes them there. Angles are degrees here and radians in Box2D,
 * converted at each crossing. Move requests and position freezes are only recorded, and onEnable
 * and onDisable hand the body over to the PhysicsWorld.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"

namespace sd {
namespace {

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

RigidBody::~RigidBody() = default;

void RigidBody::setBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (body_) {
        body_->SetType(toB2(type));
        // Box2D recomputes the mass from the fixtures when the type changes, so the mass set here
        // has to be applied again.
        massDirty_ = true;
        world_->bodyChanged(*this);
    }
    if (type == BodyType::Static) {
        // Clears the stored copies too, or the old motion could return with a later switch to a
        // moving type.
        velocity_ = {};
        angularVelocity_ = 0.0f;
    }
}

Vec2 RigidBody::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::setVelocity(Vec2 v) {
    if (type_ == BodyType::Static) return;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * math::kRadToDeg : angularVelocity_;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (type_ == BodyType::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * math::kDegToRad);
}

void RigidBody::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody::setMass(float kg) {
    // Keeps the mass above zero: setMass(0) and setMass(-3) both store 0.0001.
    mass_ = kg > 1e-4f ? kg : 1e-4f;
    massDirty_ = true;
    if (body_) world_->bodyChanged(*this);
}

void RigidBody::setLinearDrag(float drag) {
    linearDrag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void RigidBody::setContinuous(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

void RigidBody::setFreezePosition(bool x, bool y) {
    // Box2D has no lock for a single position axis, so nothing is passed to the body.
    freezeX_ = x;
    freezeY_ = y;
}

void RigidBody::setFreezeRotation(bool frozen) {
    if (frozen == freezeRotation_) return;
    freezeRotation_ = frozen;
    if (body_) {
        body_->SetFixedRotation(frozen);  // resets the mass: ours is set again at the next sync
        massDirty_ = true;
        world_->bodyChanged(*this);
    }
}

void RigidBody::clearConstraints() {
    setFreezePosition(false, false);
    setFreezeRotation(false);
}

Vec2 RigidBody::position() const {
    if (!body_) return entity().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody::rotation() const {
    return body_ ? body_->GetAngle() * math::kRadToDeg : entity().eulerAngles().z;
}

void RigidBody::movePosition(Vec2 target) {
    // The flag marks the request as pending; a second call before it is used replaces the target.
    hasMovePosition_ = true;
    movePosition_ = target;
}

void RigidBody::moveRotation(float degrees) {
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

void RigidBody::addForce(Vec2 force, ForceMode mode) {
    if (!body_ || type_ != BodyType::Dynamic) return;
    // With 2 kg, an impulse of 6 adds 3 units per second at once, while a force of 6 over a 0.02 s
    // step adds 0.06. The true argument wakes a sleeping body.
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void RigidBody::addTorque(float torque, ForceMode mode) {
    if (!body_ || type_ != BodyType::Dynamic) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

void RigidBody::onEnable() {
    world_ = &PhysicsWorld::of(scene());
    world_->addBody(*this);
}

void RigidBody::onDisable() {
    // world_ is null if the component was never enabled.
    if (world_) world_->removeBody(*this);
}

}  // namespace sd
