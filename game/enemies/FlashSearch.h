#pragma once
// The flash enemy waiting: path movement off (the kind's step switches it on again, so it
// drifts on toward any destination it had), trail hidden; the ship within rangeOffset starts
// the chase.
#include <vector>

#include "game/enemies/Istate.h"

class FlashFSM;
class EmenyAttribute;
namespace sd {
class Entity;
}

class FlashSearch : public Istate {
public:
    explicit FlashSearch(FlashFSM& fsm) { setSearch(fsm); }
    void setSearch(FlashFSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    FlashFSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    // Patrol points (nothing patrols yet).
    sd::Entity* nowSearchTaget = nullptr;
    int nowSearchTagetIdx = 0;
    std::vector<sd::Entity*> searchPoints;
};
