#pragma once
// The turret waiting: path movement off; the ship within rangeOffset starts the chase and the
// firing.
#include "game/enemies/Istate.h"

class RotateBatteryFSM;
class EmenyAttribute;

class RotateBatterySearch : public Istate {
public:
    explicit RotateBatterySearch(RotateBatteryFSM& fsm) { setSearch(fsm); }
    void setSearch(RotateBatteryFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    RotateBatteryFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
