#pragma once
// Buff "小型补充剂 EXE": Heals 3 hit points (never past the maximum).
#include "game/upgrades/Buff.h"

class BloodReturn3 : public Buff {
public:
    void OnEnter() override;
};
