#pragma once
// Buff "武器EXE - 尾弹": Weapon: the front-and-tail gun. The fire mode is left as it is.
#include "game/upgrades/Buff.h"

class Gun_WeiDan : public Buff {
public:
    void OnEnter() override;
};
