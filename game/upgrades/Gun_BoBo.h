#pragma once
// Buff "武器EXE - 波波枪": Weapon: the wave gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_BoBo : public Buff {
public:
    BuffType type() const override { return BuffType::Gun_bobo; }
    std::string_view title() const override { return "武器EXE - 波波枪"; }
    std::string_view content() const override { return "一种横着走的子弹，并且会自动放大"; }
    int icon_idx() const override { return 4; }
    void OnEnter() override;
};
