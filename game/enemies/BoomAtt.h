#pragma once
// The bomber's blast: entering it blows (BoomFSM::Att). No per-frame work: the bomber goes
// on following the ship as Track left it.
#include "game/enemies/Istate.h"

class BoomFSM;
class EmenyAttribute;

class BoomAtt : public Istate {
public:
    explicit BoomAtt(BoomFSM& fsm) { setAtt(fsm); }
    void setAtt(BoomFSM& fsm);
    void OnUpdate() override {}
    void OnEnter() override;
    void OnExit() override {}

    BoomFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    float delayTime = 0.5f;
    float attTime = 0.8f;
    float nowTime = 0;
    bool isAtt = false;
};
