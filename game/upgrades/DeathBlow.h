#pragma once
// Buff "致命一击 EXE": Does nothing at once; while it is held, the hit that leaves the ship at
// exactly 1 hit point raises bullet damage to 30 (the ship keeps the flag).
#include "game/upgrades/Buff.h"

class DeathBlow : public Buff {
public:
    void OnEnter() override;
};
