/*
 * Takes one hit point from the ship, with the laser as the source, when a collider tagged Player
 * enters; other tags are only logged.
 */
#include "game/enemies/LineRayFSMclick.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "game/ship/PlayerManger.h"

void LineRayFSMclick::onTriggerEnter(sd::Collider& other) {
    sd::Log::write("s射线·1111111", other.entity().tag());
    if (!other.entity().compareTag("Player")) return;
    sd::Log::write("s射线");
    if (PlayerManger::instance) PlayerManger::instance->redureHP(1, HurtSource::Laser);
}
