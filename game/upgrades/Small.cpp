/*
 * Forwards to the ship's changeSmall on entry; without a ship nothing happens.
 */
#include "game/upgrades/Small.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Small::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->changeSmall();
}

SD_REGISTER_BUFF(Small)
