/*
 * Heals by the gap between maxHP and HP: at 3 of 10 it adds 7.
 */
#include "game/upgrades/BloodReturn.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void BloodReturn::OnEnter() {
    PlayerManger* ship = PlayerManger::instance;
    if (ship) ship->addHP(ship->maxHP - ship->HP);
}

SD_REGISTER_BUFF(BloodReturn)
