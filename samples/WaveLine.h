#pragma once
// Keeps its LineRenderer on a travelling sine wave across the bottom of the view.
#include "engine/scene/Behaviour.h"

namespace sd::samples {

class WaveLine : public Behaviour {
public:
    float left = -8.0f;  // world units
    float right = 8.0f;
    float amplitude = 0.35f;
    float wavelength = 3.0f;
    float speed = 2.0f;  // radians per second
    int points = 64;

    void update() override;
};

}  // namespace sd::samples
