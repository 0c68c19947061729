#include "game/upgrades/BloodReturn3.h"

#include "game/ship/PlayerManger.h"

void BloodReturn3::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->addHP(3);
}
