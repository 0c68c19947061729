/*
 * Overwrites the ship's bullet type with player_rifle; without a ship nothing is stored.
 */
#include "game/upgrades/Gun_Rifle.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gun_Rifle::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_rifle;
}

SD_REGISTER_BUFF(Gun_Rifle)
