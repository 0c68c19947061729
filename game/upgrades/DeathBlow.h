#pragma once
// Buff "致命一击 EXE": Does nothing at once; while it is held, the hit that leaves the ship at
// exactly 1 hit point raises bullet damage to 30 (the ship keeps the flag).
#include "game/upgrades/Buff.h"

class DeathBlow : public Buff {
public:
    BuffType type() const override { return BuffType::DeathBlow; }
    std::string_view title() const override { return "致命一击 EXE"; }
    std::string_view content() const override {
        return "当血量还剩下最后一滴时，所有敌人都是一击必杀";
    }
    int icon_idx() const override { return 6; }
    void OnEnter() override;
};
