/*
 * Same path as BloodReturn3: the row's hp goes to addHP, if a ship exists.
 */
#include "game/upgrades/BloodReturn5.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void BloodReturn5::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->addHP(amount("hp"));
}

SD_REGISTER_BUFF(BloodReturn5)
