#pragma once
// Turns its Entity at a steady rate (degrees per second, counter-clockwise), optionally
// breathing its scale.
#include <cmath>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

namespace sd::samples {

class Spinner : public Behaviour {
public:
    float degreesPerSecond = 30.0f;
    float pulse = 0.0f;  // scale swing, fraction of the base scale
    float baseScale = 1.0f;

    void update() override {
        entity().rotate(degreesPerSecond * Time::deltaTime());
        if (pulse != 0.0f) {
            float s = baseScale * (1.0f + pulse * std::sin(Time::time() * 3.0f));
            entity().setLocalScale({s, s, 1});
        }
    }
};

}  // namespace sd::samples
