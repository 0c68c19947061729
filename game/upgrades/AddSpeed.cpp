#include "game/upgrades/AddSpeed.h"

#include "game/ship/PlayerManger.h"

void AddSpeed::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->AddSpeed(9);
}
