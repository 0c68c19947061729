#pragma once
// Buff "中型补充剂 EXE": Heals its row's hp (5) hit points (never past the maximum).
#include "game/upgrades/Buff.h"

class BloodReturn5 : public Buff {
public:
    void OnEnter() override;
    std::vector<std::string> amountKeys() const override { return {"hp"}; }
};
