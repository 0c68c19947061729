#pragma once
// Buff "补充剂 EXE": Heals the ship to full (at full hit points it heals 0 and still shows the
// pop-up).
#include "game/upgrades/Buff.h"

class BloodReturn : public Buff {
public:
    void OnEnter() override;
};
