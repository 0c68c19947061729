#pragma once
// Buff "武器EXE - 巨大的子弹": Weapon: the big gun. Last in the draw list, so a card never offers
// it.
#include "game/upgrades/Buff.h"

class Gun_WeaponBig : public Buff {
public:
    BuffType type() const override { return BuffType::Gun_Weapon_big; }
    std::string_view title() const override { return "武器EXE - 巨大的子弹"; }
    std::string_view content() const override { return "很大的子弹！！！"; }
    int icon_idx() const override { return 13; }
    void OnEnter() override;
};
