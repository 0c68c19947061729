#pragma once
// Flies its Entity through a loop of waypoints (world units), each leg eased in and out over
// `legSeconds`, the nose (local +y) turned along the way: a movement sequence written as a
// routine.
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Behaviour.h"

namespace sd::samples {

class FlightDemo : public Behaviour {
public:
    std::vector<Vec2> waypoints;
    float legSeconds = 1.2f;

    void start() override;

private:
    Routine fly();
};

}  // namespace sd::samples
