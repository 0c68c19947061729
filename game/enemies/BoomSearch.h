#pragma once
// The bomber waiting: path movement off; the ship within rangeOffset starts the chase.
#include "game/enemies/Istate.h"

class BoomFSM;
class EmenyAttribute;

class BoomSearch : public Istate {
public:
    explicit BoomSearch(BoomFSM& fsm) { setSearch(fsm); }
    void setSearch(BoomFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    BoomFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
