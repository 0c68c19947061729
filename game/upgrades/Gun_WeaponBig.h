#pragma once
// Buff "武器EXE - 巨大的子弹": Weapon: the big gun. Last in the draw list, so a card never offers
// it.
#include "game/upgrades/Buff.h"

class Gun_WeaponBig : public Buff {
public:
    void OnEnter() override;
};
