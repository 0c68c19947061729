/*
 * Entering the buff starts the ship's size change, if one exists.
 */
#include "game/upgrades/Big.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Big::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->changeBig();
}

SD_REGISTER_BUFF(Big)
