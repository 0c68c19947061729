#pragma once
// Buff "武器EXE - 尾弹": Weapon: the front-and-tail gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_WeiDan : public Buff {
public:
    BuffType type() const override { return BuffType::Gun_WeiDan; }
    std::string_view title() const override { return "武器EXE - 尾弹"; }
    std::string_view content() const override { return "获得尾弹，可以从机体后面多发射一颗子弹"; }
    int icon_idx() const override { return 13; }
    void OnEnter() override;
};
