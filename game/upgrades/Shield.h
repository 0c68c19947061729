#pragma once
// Buff "护盾 EXE": Raises the shield: the next hit is absorbed whole.
#include "game/upgrades/Buff.h"

class Shield : public Buff {
public:
    void OnEnter() override;
};
