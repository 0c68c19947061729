#pragma once
// Added by the bomber at its first activation to the Entity of its trigger circle: the ship
// entering the circle sets the bomber (the circle's parent) off.
#include "engine/scene/Behaviour.h"
#include "game/enemies/BoomFSM.h"

class BoomFSM::ChildTriggerScript : public sd::Behaviour {
public:
    void onTriggerEnter(sd::Collider& other) override;
};
