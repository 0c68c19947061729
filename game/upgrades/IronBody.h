#pragma once
// Buff "铜墙铁壁 EXE": Outside the catalogue (nothing registers, draws or installs it): enemies
// that ram the ship no longer hurt it. It reports the kind Bank.
#include "game/upgrades/Buff.h"

class IronBody : public Buff {
public:
    BuffType type() const override { return BuffType::Bank; }
    std::string_view title() const override { return "铜墙铁壁 EXE"; }
    std::string_view content() const override { return "撞击将不会再受到伤害"; }
    int icon_idx() const override { return 12; }
    void OnEnter() override;
};
