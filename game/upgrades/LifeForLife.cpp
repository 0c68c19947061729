#include "game/upgrades/LifeForLife.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void LifeForLife::OnEnter() {
    PlayerManger* ship = PlayerManger::instance;
    if (!ship) return;
    ship->redureHP(1);
    ship->maxHP += 3;
}

SD_REGISTER_BUFF(LifeForLife)
