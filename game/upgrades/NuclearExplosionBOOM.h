#pragma once
// Buff "核爆BOOM！": Removes every enemy of the sector and meets its goal (no kills, drops or combo
// for them).
#include "game/upgrades/Buff.h"

class NuclearExplosionBOOM : public Buff {
public:
    void OnEnter() override;
};
