#include "game/upgrades/Gun_sandan.h"

#include "game/ship/PlayerManger.h"

void Gun_sandan::OnEnter() {
    if (PlayerManger::instance)
        PlayerManger::instance->playerBulletType = BulletType::player_sandan;
}
