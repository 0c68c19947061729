#pragma once
// Buff "以命换命 EXE": A full hit of 1 on the ship (a shield absorbs it), then 3 more maximum hit
// points.
#include "game/upgrades/Buff.h"

class LifeForLife : public Buff {
public:
    void OnEnter() override;
};
