/*
 * Calls the ship's openIronBody once per install, if a ship exists.
 */
#include "game/upgrades/IronBody.h"

#include "game/ship/PlayerManger.h"

void IronBody::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->openIronBody();
}
