/*
 * Overwrites the ship's bullet type with player_sandan, which lasts until something sets another.
 */
#include "game/upgrades/Gun_sandan.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gun_sandan::OnEnter() {
    if (PlayerManger::instance)
        PlayerManger::instance->playerBulletType = BulletType::player_sandan;
}

SD_REGISTER_BUFF(Gun_sandan)
