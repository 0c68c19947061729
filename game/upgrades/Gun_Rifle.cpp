#include "game/upgrades/Gun_Rifle.h"

#include "game/ship/PlayerManger.h"

void Gun_Rifle::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_rifle;
}
