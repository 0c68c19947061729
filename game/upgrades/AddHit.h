#pragma once
// Buff "帽子 EXE": The ship wears its hat.
#include "game/upgrades/Buff.h"

class AddHit : public Buff {
public:
    void OnEnter() override;
};
