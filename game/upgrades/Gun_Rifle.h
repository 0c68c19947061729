#pragma once
// Buff "武器 EXE -步枪": Weapon: the rifle. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_Rifle : public Buff {
public:
    void OnEnter() override;
};
