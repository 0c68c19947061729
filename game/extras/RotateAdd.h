#pragma once
// A spinner: turns its Entity about z by `speed` degrees a second, every frame.
#include "engine/scene/Behaviour.h"

class RotateAdd : public sd::Behaviour {
public:
    void update() override;

    float speed = 90.0f;  // degrees per second (designer); negative turns clockwise
};
