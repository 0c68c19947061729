#pragma once
// Buff "护盾 EXE": Raises the shield: the next hit is absorbed whole.
#include "game/upgrades/Buff.h"

class Shield : public Buff {
public:
    BuffType type() const override { return BuffType::Shield; }
    std::string_view title() const override { return "护盾 EXE"; }
    std::string_view content() const override { return "获得一个小护盾，可抵消一点伤害"; }
    int icon_idx() const override { return 5; }
    void OnEnter() override;
};
