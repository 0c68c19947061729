/*
 * Hands the row's amount to the ship on entry, if one exists.
 */
#include "game/upgrades/AddSpeed.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void AddSpeed::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->AddSpeed(amount("top_speed"));
}

SD_REGISTER_BUFF(AddSpeed)
