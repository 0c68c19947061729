/*
 * Overwrites the ship's bullet type with player_bobo, so the last weapon picked wins.
 */
#include "game/upgrades/Gun_BoBo.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void Gun_BoBo::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_bobo;
}

SD_REGISTER_BUFF(Gun_BoBo)
