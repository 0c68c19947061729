#pragma once
// Buff "武器EXE - 波波枪": Weapon: the wave gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_BoBo : public Buff {
public:
    void OnEnter() override;
};
