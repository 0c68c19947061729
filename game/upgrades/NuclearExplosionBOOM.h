#pragma once
// Buff "核爆BOOM！": Removes every enemy of the sector and meets its goal (no kills, drops or combo
// for them).
#include "game/upgrades/Buff.h"

class NuclearExplosionBOOM : public Buff {
public:
    BuffType type() const override { return BuffType::NuclearExplosionBOOM; }
    std::string_view title() const override { return "核爆BOOM！"; }
    std::string_view content() const override { return "清空本星区所有敌人"; }
    int icon_idx() const override { return 16; }
    void OnEnter() override;
};
