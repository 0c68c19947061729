#pragma once
// Buff "以命换命 EXE": A full hit of 1 on the ship (a shield absorbs it), then 3 more maximum hit
// points.
#include "game/upgrades/Buff.h"

class LifeForLife : public Buff {
public:
    BuffType type() const override { return BuffType::LifeForLife; }
    std::string_view title() const override { return "以命换命 EXE"; }
    std::string_view content() const override { return "减少一滴血，提升三点血量上限"; }
    int icon_idx() const override { return 8; }
    void OnEnter() override;
};
