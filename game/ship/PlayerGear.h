#pragma once
// The escort gear the Gear buff shows: it circles its target (the ship) about the z axis,
// turning with the circle. Units: degrees per second.
#include "engine/scene/Behaviour.h"

class PlayerGear : public sd::Behaviour {
public:
    void update() override;

    sd::Entity* target = nullptr;  // what it circles (scene)
    float spped = 90;              // degrees per second (scene)
};
