/*
 * Only sets a flag on the ship, so entering the buff again changes nothing.
 */
#include "game/upgrades/SuckBlood.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void SuckBlood::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->isExistSuckBoold = true;
}

SD_REGISTER_BUFF(SuckBlood)
