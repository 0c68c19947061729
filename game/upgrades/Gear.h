#pragma once
// Buff "配件-齿轮": Shows the escort gear beside the ship.
#include "game/upgrades/Buff.h"

class Gear : public Buff {
public:
    void OnEnter() override;
};
