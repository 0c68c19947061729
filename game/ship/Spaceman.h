#pragma once
// A walking figure steered by a joystick: it moves only while both axes are off centre and
// tells its animation whether it runs. Units: world units per second.
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Joystick;
}

/// The figure's animation parameters (the "run" flag is the one the figure sets).
struct SpacemanAnimator {
    bool run = false;
};

class Spaceman : public sd::Behaviour {
public:
    void start() override;
    void update() override;

    float joy_x = 0, joy_y = 0;
    sd::ui::Joystick* fixedJoystick = nullptr;  // (scene)
    float speed = 2.5f;                         // (scene)
    SpacemanAnimator* animator = nullptr;       // taken on the first frame

private:
    SpacemanAnimator ownAnimator_;
};
