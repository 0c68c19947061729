#pragma once
// Buff "德古拉 EXe": From now on each experience point heals 1 hit point with chance 1 in 2.
#include "game/upgrades/Buff.h"

class SuckBlood : public Buff {
public:
    void OnEnter() override;
};
