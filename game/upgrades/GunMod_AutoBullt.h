#pragma once
// Buff "配件-自动射击": Outside the catalogue: weapon = the rifle. It reports the kind Bank.
#include "game/upgrades/Buff.h"

class GunMod_AutoBullt : public Buff {
public:
    BuffType type() const override { return BuffType::Bank; }
    std::string_view title() const override { return "配件-自动射击"; }
    std::string_view content() const override { return "给武器加上自动射击模组！！！！"; }
    int icon_idx() const override { return 14; }
    void OnEnter() override;
};
