/*
 * Forwards to the ship's openShield on entry; without a ship nothing happens.
 */
#include "game/upgrades/Shield.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Shield::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->openShield();
}

SD_REGISTER_BUFF(Shield)
