#include "game/upgrades/AddHit.h"

#include "game/ship/PlayerManger.h"

void AddHit::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->AddHit();
}
