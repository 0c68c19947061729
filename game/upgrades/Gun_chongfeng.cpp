#include "game/upgrades/Gun_chongfeng.h"

#include "game/ship/PlayerManger.h"

void Gun_chongfeng::OnEnter() {
    if (PlayerManger::instance)
        PlayerManger::instance->playerBulletType = BulletType::player_chongfeng;
}
