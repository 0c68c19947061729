#include "game/upgrades/AddSpeed.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void AddSpeed::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->AddSpeed(9);
}

SD_REGISTER_BUFF(AddSpeed)
