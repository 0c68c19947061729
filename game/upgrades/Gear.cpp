#include "game/upgrades/Gear.h"

#include "game/ship/PlayerManger.h"

void Gear::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->openGear();
}
