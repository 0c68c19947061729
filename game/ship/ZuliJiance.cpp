/*
 * Passes trigger contacts on by Entity, and for stars switches the ship's acceleration; other
 * tags, or no ship, change nothing.
 */
#include "game/ship/ZuliJiance.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "game/ship/PlayerManger.h"

void ZuliJiance::onTriggerEnter(sd::Collider& other) {
    triggerEnter(other.entity());
}
void ZuliJiance::onTriggerExit(sd::Collider& other) {
    triggerExit(other.entity());
}

void ZuliJiance::triggerEnter(sd::Entity& other) {
    if (other.compareTag("star") && PlayerManger::instance)
        PlayerManger::instance->enterStarRange();
}

void ZuliJiance::triggerExit(sd::Entity& other) {
    // Writes the tuning's exit value, not whatever acceleration held before entry.
    if (other.compareTag("star") && PlayerManger::instance) PlayerManger::instance->exitStarRange();
}
