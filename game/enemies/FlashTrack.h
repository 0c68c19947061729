#pragma once
// The flash enemy's chase: trail hidden, following the ship over the path graph.
#include "game/enemies/Istate.h"

class FlashFSM;
class EmenyAttribute;

class FlashTrack : public Istate {
public:
    explicit FlashTrack(FlashFSM& fsm) { setTrack(fsm); }
    void setTrack(FlashFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    FlashFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
};
