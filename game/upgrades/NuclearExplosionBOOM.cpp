/*
 * Hands the whole effect to the wave director's clearXingQuAllMave and does nothing when no
 * director exists.
 */
#include "game/upgrades/NuclearExplosionBOOM.h"

#include "game/upgrades/BuffKinds.h"
#include "game/waves/EnemyMaveManger.h"

void NuclearExplosionBOOM::OnEnter() {
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->clearXingQuAllMave();
}

SD_REGISTER_BUFF(NuclearExplosionBOOM)
