/*
 * Has the current EnemyMaveManger clear the sector; without one, nothing happens.
 */
#include "game/upgrades/Gun_Big.h"

#include "game/waves/EnemyMaveManger.h"

void Gun_Big::OnEnter() {
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->clearXingQuAllMave();
}
