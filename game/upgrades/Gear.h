#pragma once
// Buff "配件-齿轮": Shows the escort gear beside the ship.
#include "game/upgrades/Buff.h"

class Gear : public Buff {
public:
    BuffType type() const override { return BuffType::Gear; }
    std::string_view title() const override { return "配件-齿轮"; }
    std::string_view content() const override { return "给自己的飞船加一个附属的齿轮"; }
    int icon_idx() const override { return 16; }
    void OnEnter() override;
};
