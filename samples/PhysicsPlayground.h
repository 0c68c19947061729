#pragma once
// The hands of the physics sample: a click inside the arena drops a ball there, G switches
// between ordinary and ghost balls, Space kicks every ball in a random direction; the readout
// at the top-right shows the bounces and the trigger zone's counts.
#include "engine/core/Vec2.h"
#include "engine/scene/Behaviour.h"

namespace sd {
class ScreenLabel;
}

namespace sd::samples {

class TriggerZone;

class PhysicsPlayground : public Behaviour {
public:
    ScreenLabel* readout = nullptr;
    TriggerZone* zone = nullptr;
    int maxBalls = 40;
    bool dropGhosts = false;

    void update() override;

    /// Drops a ball at a world point (the click does this); false outside the arena or when
    /// the arena is full.
    bool drop(Vec2 world);
    /// Kicks every ball (Space).
    void kick();

private:
    int dropped_ = 0;
};

}  // namespace sd::samples
