#pragma once
// The laser enemy waiting: path movement off; the ship within rangeOffset starts the chase
// and the beam.
#include "game/enemies/Istate.h"

class RayLineFSM;
class EmenyAttribute;

class RayLineSearch : public Istate {
public:
    explicit RayLineSearch(RayLineFSM& fsm) { setSearch(fsm); }
    void setSearch(RayLineFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    RayLineFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
