#pragma once
// Buff "小型补充剂 EXE": Heals 3 hit points (never past the maximum).
#include "game/upgrades/Buff.h"

class BloodReturn3 : public Buff {
public:
    BuffType type() const override { return BuffType::BloodReturn3; }
    std::string_view title() const override { return "小型补充剂 EXE "; }
    std::string_view content() const override { return "恢复三滴血"; }
    int icon_idx() const override { return 1; }
    void OnEnter() override;
};
