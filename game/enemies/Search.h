#pragma once
// The standard enemy's waiting state: path movement off, no fire; the ship coming within
// range starts the chase.
#include <vector>

#include "game/enemies/Istate.h"

class FSM;
class EmenyAttribute;
namespace sd {
class Entity;
}

class Search : public Istate {
public:
    explicit Search(FSM& fsm);
    void setSearch(FSM& fsm);
    void OnUpdate() override;
    void OnEnter() override;
    void OnExit() override {}

    FSM* message = nullptr;
    EmenyAttribute* attribute = nullptr;
    // Patrol points (no running step patrols yet).
    sd::Entity* nowSearchTaget = nullptr;
    int nowSearchTagetIdx = 0;
    sd::Entity* searchPoint = nullptr;
    std::vector<sd::Entity*> searchPoints;
};
