/*
 * Holds a collider's shape settings and passes their changes to the physics world. A setter given
 * a new value ends in markShapeDirty, while the component callbacks add the collider to the world,
 * remove it and report its destruction.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/FixtureBuilder.h"

namespace sd {

Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    markShapeDirty();
}

void Collider::setOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    markShapeDirty();
}

void Collider::setFriction(float friction) {
    if (friction == friction_) return;
    friction_ = friction;
    markShapeDirty();
}

void Collider::setBounciness(float bounciness) {
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    markShapeDirty();
}

Bounds Collider::bounds() const {
    return detail::fixtureBounds(fixtures_);
}

void Collider::markShapeDirty() {
    // Set even while unregistered, so the change stays recorded when there is no world to notify.
    shapeDirty_ = true;
    if (registered_ && world_) world_->colliderChanged(*this);
}

void Collider::onEnable() {
    world_ = &PhysicsWorld::of(scene());
    world_->addCollider(*this);
}

void Collider::onDisable() {
    // world_ is kept, so onDestroyedInternal can still reach the world after a disable.
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroyedInternal() {
    if (world_) world_->colliderDestroyed(*this);
}

}  // namespace sd
