#pragma once
// Buff "武器 EXE -步枪": Weapon: the rifle. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_Rifle : public Buff {
public:
    BuffType type() const override { return BuffType::Gun_Rifle; }
    std::string_view title() const override { return "武器 EXE -步枪"; }
    std::string_view content() const override { return "获得步枪子弹，自动发射！！ 攻击力提升！"; }
    int icon_idx() const override { return 16; }
    void OnEnter() override;
};
