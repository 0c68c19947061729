#pragma once
// Buff "推进器 EXE": Sets the ship's base top speed to 9 (it replaces the value a speed module
// gave).
#include "game/upgrades/Buff.h"

class AddSpeed : public Buff {
public:
    BuffType type() const override { return BuffType::AddSpeed; }
    std::string_view title() const override { return "推进器 EXE"; }
    std::string_view content() const override { return "提升机体的移动速度"; }
    int icon_idx() const override { return 2; }
    void OnEnter() override;
};
