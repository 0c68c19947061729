#pragma once
// Buff "以命换命 EXE": A full hit of hp_cost (1) on the ship (a shield absorbs it), then max_hp (3)
// more maximum hit points (both from its row).
#include "game/upgrades/Buff.h"

class LifeForLife : public Buff {
public:
    void OnEnter() override;
    std::vector<std::string> amountKeys() const override { return {"hp_cost", "max_hp"}; }
};
