/*
 * Runs in two phases split by zz: at rest until the first player contact, then homing while the dd
 * call counts down. The heal comes from that timer, not from reaching the ship, so distance does
 * not change when it lands.
 */
#include "game/ship/HPdropEntity.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"

void HPdropEntity::start() {
    zz = false;
    target = PlayerManger::instance ? PlayerManger::instance->player : nullptr;
}

void HPdropEntity::update() {
    if (!zz || !target) return;
    const float dt = sd::Time::deltaTime();
    const sd::Vec3 to = target->position() - entity().position();
    const float len = to.length();
    if (len > 1e-5f) entity().setPosition(entity().position() + to / len * (speed * dt));
    entity().rotate(rotespeed * dt);
}

void HPdropEntity::onTriggerEnter(sd::Collider& other) {
    triggerEnter(other.entity());
}

void HPdropEntity::triggerEnter(sd::Entity& other) {
    // Only the first touch counts: one heal per drop.
    if (zz || !other.compareTag("Player")) return;
    // Lets update start moving the drop and turns away later contacts, so dd is queued once.
    zz = true;
    invoke(
        "dd", healDelay, [this] { dd(); }, sd::InvokeScope::Activation);
}

void HPdropEntity::dd() {
    entity().setActive(false);
    if (PlayerManger::instance) PlayerManger::instance->addHP(heal);
    if (AudioManger::instance) AudioManger::instance->playPickup();
}
