#include "game/upgrades/Small.h"

#include "game/ship/PlayerManger.h"

void Small::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->changeSmall();
}
