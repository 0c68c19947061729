/*
 * Applies both effects once on entry: the hit is dealt first, under the old maximum, and maxHP
 * grows afterwards; without a ship neither happens.
 */
#include "game/upgrades/LifeForLife.h"

#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

void LifeForLife::OnEnter() {
    PlayerManger* ship = PlayerManger::instance;
    if (!ship) return;
    ship->redureHP(static_cast<int>(amount("hp_cost")), HurtSource::Buff);  // hits are whole
    ship->maxHP += amount("max_hp");
}

SD_REGISTER_BUFF(LifeForLife)
