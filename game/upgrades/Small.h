#pragma once
// Buff "缩小化": The ship shrinks to half its size.
#include "game/upgrades/Buff.h"

class Small : public Buff {
public:
    BuffType type() const override { return BuffType::Small; }
    std::string_view title() const override { return "缩小化"; }
    std::string_view content() const override { return "我会变得很小的，就像一直蚂蚁一样哦"; }
    int icon_idx() const override { return 11; }
    void OnEnter() override;
};
