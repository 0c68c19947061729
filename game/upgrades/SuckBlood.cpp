#include "game/upgrades/SuckBlood.h"

#include "game/ship/PlayerManger.h"

void SuckBlood::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->isExistSuckBoold = true;
}
