#pragma once
// Buff "帽子 EXE": The ship wears its hat.
#include "game/upgrades/Buff.h"

class AddHit : public Buff {
public:
    BuffType type() const override { return BuffType::AddHit; }
    std::string_view title() const override { return "帽子 EXE"; }
    std::string_view content() const override {
        return "给你的飞船带上一顶帽子，就像一个星际牛仔！";
    }
    int icon_idx() const override { return 14; }
    void OnEnter() override;
};
