#pragma once
// Buff "银行家": Empties the profile's wallet (not only the run's coins) and raises every enemy's
// chance to drop a coin by its row's drop_bonus (0.1) for the rest of the run. The wallet is saved with the profile the
// next time something saves it.
#include "game/upgrades/Buff.h"

class Bank : public Buff {
public:
    void OnEnter() override;
    std::vector<std::string> amountKeys() const override { return {"drop_bonus"}; }
};
