/*
 * Calls the ship's openGear once per install; without a ship nothing happens.
 */
#include "game/upgrades/Gear.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gear::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->openGear();
}

SD_REGISTER_BUFF(Gear)
