#include "game/upgrades/NuclearExplosionBOOM.h"

#include "game/waves/EnemyMaveManger.h"

void NuclearExplosionBOOM::OnEnter() {
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->clearXingQuAllMave();
}
