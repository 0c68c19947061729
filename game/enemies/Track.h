#pragma once
// The standard enemy's chase: path movement on toward the ship; the ship within range opens
// fire.
#include "game/enemies/Istate.h"

class FSM;
class EmenyAttribute;

class Track : public Istate {
public:
    explicit Track(FSM& fsm);
    void setTrack(FSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    FSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
