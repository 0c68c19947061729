#pragma once
// The turret's chase: entering starts the firing routine; each frame it follows the ship. It
// never leaves this state.
#include "game/enemies/Istate.h"

class RotateBatteryFSM;
class EmenyAttribute;

class RotateBatteryTrack : public Istate {
public:
    explicit RotateBatteryTrack(RotateBatteryFSM& fsm) { setTrack(fsm); }
    void setTrack(RotateBatteryFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    RotateBatteryFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
