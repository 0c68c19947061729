#pragma once
// Buff "巨大化": The ship grows to 2.1 times its size.
#include "game/upgrades/Buff.h"

class Big : public Buff {
public:
    void OnEnter() override;
};
