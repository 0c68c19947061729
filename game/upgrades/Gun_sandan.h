#pragma once
// Buff "武器EXE -散弹": Weapon: the scatter gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_sandan : public Buff {
public:
    BuffType type() const override { return BuffType::Gun_sandan; }
    std::string_view title() const override { return "武器EXE -散弹"; }
    std::string_view content() const override { return "获得，散弹，可同时发射两颗子弹"; }
    int icon_idx() const override { return 3; }
    void OnEnter() override;
};
