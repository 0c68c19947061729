/*
 * Overwrites the ship's bullet type with player_chongfeng; with no ship the pick has no effect.
 */
#include "game/upgrades/Gun_chongfeng.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gun_chongfeng::OnEnter() {
    if (PlayerManger::instance)
        PlayerManger::instance->playerBulletType = BulletType::player_chongfeng;
}

SD_REGISTER_BUFF(Gun_chongfeng)
