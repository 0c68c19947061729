/*
 * Homes in on the ship frame by frame and, on touching it, switches itself off and pays out
 * through PlayerManger. The target is looked up once in start; while it is null, update does
 * nothing.
 */
#include "game/ship/DropObject.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"

void DropObject::start() {
    target = PlayerManger::instance ? PlayerManger::instance->player : nullptr;
}

// Shared with the hit-point drop: a step toward the target along the unit direction.
void DropObject::update() {
    if (!target) return;
    const float dt = sd::Time::deltaTime();
    const sd::Vec3 to = target->position() - entity().position();
    const float len = to.length();
    // Skips the division when already on the target; at speed 15 a 0.02 s frame moves 0.3 units.
    if (len > 1e-5f) entity().setPosition(entity().position() + to / len * (speed * dt));
    entity().rotate(rotespeed * dt);
}

void DropObject::onTriggerEnter(sd::Collider& other) {
    triggerEnter(other.entity());
}

void DropObject::triggerEnter(sd::Entity& other) {
    // An inactive coin is ignored, so a second contact cannot pay again.
    if (!entity().activeSelf() || !other.compareTag("Player")) return;
    entity().setActive(false);
    if (PlayerManger::instance) PlayerManger::instance->addExp();
    if (AudioManger::instance) AudioManger::instance->playPickup();
}
