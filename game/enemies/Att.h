#pragma once
// The standard enemy's attack: entering starts the firing routine; there is no way out (the
// enemy keeps following and firing until it is put away).
#include "game/enemies/Istate.h"

class FSM;
class EmenyAttribute;

class Att : public Istate {
public:
    explicit Att(FSM& fsm);
    void setAtt(FSM& fsm);
    void OnUpdate() override {}
    void OnEnter() override;
    void OnExit() override {}

    FSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    bool isAtt = false;
};
