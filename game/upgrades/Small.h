#pragma once
// Buff "缩小化": The ship shrinks to half its size.
#include "game/upgrades/Buff.h"

class Small : public Buff {
public:
    void OnEnter() override;
};
