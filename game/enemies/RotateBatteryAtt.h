#pragma once
// The turret's third state: no transition leads here (the firing belongs to Track).
#include "game/enemies/Istate.h"

class RotateBatteryFSM;
class EmenyAttribute;

class RotateBatteryAtt : public Istate {
public:
    explicit RotateBatteryAtt(RotateBatteryFSM& fsm) { setAtt(fsm); }
    void setAtt(RotateBatteryFSM& fsm);
    void OnUpdate() override {}
    void OnEnter() override {}
    void OnExit() override {}

    RotateBatteryFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    bool isAtt = false;
};
