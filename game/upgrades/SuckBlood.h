#pragma once
// Buff "德古拉 EXe": From now on each experience point heals 1 hit point with chance 1 in 2.
#include "game/upgrades/Buff.h"

class SuckBlood : public Buff {
public:
    BuffType type() const override { return BuffType::SuckBlood; }
    std::string_view title() const override { return "德古拉 EXe"; }
    std::string_view content() const override { return "每击杀一名敌人，都有概率从它身上吸取血量"; }
    int icon_idx() const override { return 7; }
    void OnEnter() override;
};
