/*
 * Overwrites the ship's bullet type with player_big, whichever weapon was set before.
 */
#include "game/upgrades/Gun_WeaponBig.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gun_WeaponBig::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_big;
}

SD_REGISTER_BUFF(Gun_WeaponBig)
