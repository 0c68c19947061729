/*
 * Sets the same bullet type as Gun_Rifle, if a ship exists.
 */
#include "game/upgrades/GunMod_AutoBullt.h"

#include "game/ship/PlayerManger.h"

void GunMod_AutoBullt::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_rifle;
}
