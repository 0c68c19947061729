#include "game/upgrades/Shield.h"

#include "game/ship/PlayerManger.h"

void Shield::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->openShield();
}
