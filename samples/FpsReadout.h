#pragma once
// Writes the presented frames per second into its ScreenLabel (window runs; headless runs
// show the simulated rate).
#include "engine/scene/Behaviour.h"

namespace sd::samples {

class FpsReadout : public Behaviour {
public:
    void update() override;
};

}  // namespace sd::samples
