#pragma once
// Buff "武器EXE -冲锋": Weapon: the assault gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_chongfeng : public Buff {
public:
    void OnEnter() override;
};
