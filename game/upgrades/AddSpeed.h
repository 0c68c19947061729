#pragma once
// Buff "推进器 EXE": Sets the ship's base top speed to its row's top_speed (9; it replaces the
// value a speed module gave).
#include "game/upgrades/Buff.h"

class AddSpeed : public Buff {
public:
    void OnEnter() override;
    std::vector<std::string> amountKeys() const override { return {"top_speed"}; }
};
