#include "game/upgrades/Gun_BoBo.h"

#include "game/ship/PlayerManger.h"

void Gun_BoBo::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_bobo;
}
