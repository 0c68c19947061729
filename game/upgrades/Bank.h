#pragma once
// Buff "银行家": Empties the profile's wallet (not only the run's coins) and raises every enemy's
// chance to drop a coin by 0.1 for the rest of the run. The wallet is saved with the profile the
// next time something saves it.
#include "game/upgrades/Buff.h"

class Bank : public Buff {
public:
    BuffType type() const override { return BuffType::Bank; }
    std::string_view title() const override { return "银行家"; }
    std::string_view content() const override {
        return "清空当前所有金币，但此后金币和经验的掉落率提升10%";
    }
    int icon_idx() const override { return 9; }
    void OnEnter() override;
};
