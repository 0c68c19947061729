#include "game/upgrades/BloodReturn5.h"

#include "game/ship/PlayerManger.h"

void BloodReturn5::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->addHP(5);
}
