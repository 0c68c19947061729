#pragma once
// Buff "中型补充剂 EXE": Heals 5 hit points (never past the maximum).
#include "game/upgrades/Buff.h"

class BloodReturn5 : public Buff {
public:
    BuffType type() const override { return BuffType::BloodReturn5; }
    std::string_view title() const override { return "中型补充剂 EXE "; }
    std::string_view content() const override { return "恢复五滴血"; }
    int icon_idx() const override { return 15; }
    void OnEnter() override;
};
