#pragma once
// Buff "巨大化": The ship grows to 2.1 times its size.
#include "game/upgrades/Buff.h"

class Big : public Buff {
public:
    BuffType type() const override { return BuffType::Big; }
    std::string_view title() const override { return "巨大化"; }
    std::string_view content() const override { return "我要变大！！！"; }
    int icon_idx() const override { return 10; }
    void OnEnter() override;
};
