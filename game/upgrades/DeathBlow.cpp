#include "game/upgrades/DeathBlow.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void DeathBlow::OnEnter() {
    // Held, not applied: the ship checks its flag when it is hit.
    if (PlayerManger::instance) PlayerManger::instance->openDeathBlow();
}

SD_REGISTER_BUFF(DeathBlow)
