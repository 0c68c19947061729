#pragma once
// Buff "核爆BOOM！": Outside the catalogue: clears the sector like NuclearExplosionBOOM. It reports
// the kind Bank.
#include "game/upgrades/Buff.h"

class Gun_Big : public Buff {
public:
    BuffType type() const override { return BuffType::Bank; }
    std::string_view title() const override { return "核爆BOOM！"; }
    std::string_view content() const override { return "清空本星区所有敌人"; }
    int icon_idx() const override { return 16; }
    void OnEnter() override;
};
