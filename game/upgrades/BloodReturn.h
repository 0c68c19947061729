#pragma once
// Buff "补充剂 EXE": Heals the ship to full (at full hit points it heals 0 and still shows the
// pop-up).
#include "game/upgrades/Buff.h"

class BloodReturn : public Buff {
public:
    BuffType type() const override { return BuffType::BloodReturn; }
    std::string_view title() const override { return "补充剂 EXE "; }
    std::string_view content() const override { return "来电能量，谢谢，回复血量"; }
    int icon_idx() const override { return 0; }
    void OnEnter() override;
};
