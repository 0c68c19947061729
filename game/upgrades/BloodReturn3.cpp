/*
 * Hands the row's hp amount to the ship's addHP; without a ship nothing happens.
 */
#include "game/upgrades/BloodReturn3.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void BloodReturn3::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->addHP(amount("hp"));
}

SD_REGISTER_BUFF(BloodReturn3)
