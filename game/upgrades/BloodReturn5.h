#pragma once
// Buff "中型补充剂 EXE": Heals 5 hit points (never past the maximum).
#include "game/upgrades/Buff.h"

class BloodReturn5 : public Buff {
public:
    void OnEnter() override;
};
