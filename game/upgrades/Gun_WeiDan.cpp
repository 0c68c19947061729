/*
 * Overwrites the ship's bullet type with player_weidan; picking it twice changes nothing more.
 */
#include "game/upgrades/Gun_WeiDan.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gun_WeiDan::OnEnter() {
    if (PlayerManger::instance)
        PlayerManger::instance->playerBulletType = BulletType::player_weidan;
}

SD_REGISTER_BUFF(Gun_WeiDan)
