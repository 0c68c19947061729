#pragma once
// The laser enemy's third state: no transition leads here (the beam belongs to Track).
#include "game/enemies/Istate.h"

class RayLineFSM;
class EmenyAttribute;

class RayLineAtt : public Istate {
public:
    explicit RayLineAtt(RayLineFSM& fsm) { setAtt(fsm); }
    void setAtt(RayLineFSM& fsm);
    void OnUpdate() override {}
    void OnEnter() override {}
    void OnExit() override {}

    RayLineFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    float delayTime = 0.5f;
    float attTime = 0.8f;
    float nowTime = 0;
    bool isAtt = false;
};
