#pragma once
// Buff "武器EXE -冲锋": Weapon: the assault gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_chongfeng : public Buff {
public:
    BuffType type() const override { return BuffType::Gun_chongfeng; }
    std::string_view title() const override { return "武器EXE -冲锋"; }
    std::string_view content() const override { return "获得冲锋子弹，射击速度很快"; }
    int icon_idx() const override { return 4; }
    void OnEnter() override;
};
