#pragma once
// The bomber's chase: following the ship over the path graph until it gets close enough to
// blow.
#include "game/enemies/Istate.h"

class BoomFSM;
class EmenyAttribute;

class BoomTrack : public Istate {
public:
    explicit BoomTrack(BoomFSM& fsm) { setTrack(fsm); }
    void setTrack(BoomFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override {}
    void OnExit() override {}

    BoomFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
