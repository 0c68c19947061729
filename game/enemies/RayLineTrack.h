#pragma once
// The laser enemy's chase: entering starts the beam routine; each frame it follows the ship,
// standing still while the beam is out (isNotMove). It never leaves this state.
#include "game/enemies/Istate.h"

class RayLineFSM;
class EmenyAttribute;

class RayLineTrack : public Istate {
public:
    explicit RayLineTrack(RayLineFSM& fsm) { setTrack(fsm); }
    void setTrack(RayLineFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    RayLineFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
