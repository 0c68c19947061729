#pragma once
// Buff "武器EXE -散弹": Weapon: the scatter gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_sandan : public Buff {
public:
    void OnEnter() override;
};
