#pragma once
// On the laser enemy's beam: the ship entering the beam loses a hit point (once per entry).
#include "engine/scene/Behaviour.h"

class LineRayFSMclick : public sd::Behaviour {
public:
    void onTriggerEnter(sd::Collider& other) override;
};
