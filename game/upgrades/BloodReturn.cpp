#include "game/upgrades/BloodReturn.h"

#include "game/ship/PlayerManger.h"

void BloodReturn::OnEnter() {
    PlayerManger* ship = PlayerManger::instance;
    if (ship) ship->addHP(ship->maxHP - ship->HP);
}
