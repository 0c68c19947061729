/*
 * Entering the buff calls the ship's AddHit, if one exists.
 */
#include "game/upgrades/AddHit.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void AddHit::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->AddHit();
}

SD_REGISTER_BUFF(AddHit)
