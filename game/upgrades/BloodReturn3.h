#pragma once
// Buff "小型补充剂 EXE": Heals its row's hp (3) hit points (never past the maximum).
#include "game/upgrades/Buff.h"

class BloodReturn3 : public Buff {
public:
    void OnEnter() override;
    std::vector<std::string> amountKeys() const override { return {"hp"}; }
};
