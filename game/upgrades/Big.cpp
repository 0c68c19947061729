#include "game/upgrades/Big.h"

#include "game/ship/PlayerManger.h"

void Big::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->changeBig();
}
