#include "game/upgrades/Gun_WeiDan.h"

#include "game/ship/PlayerManger.h"

void Gun_WeiDan::OnEnter() {
    if (PlayerManger::instance)
        PlayerManger::instance->playerBulletType = BulletType::player_weidan;
}
