#pragma once
// A walking figure steered by a joystick: it moves only while both axes are off centre and
// sets its animator's "run" flag (true while walking, false once the stick is centred; with
// one axis centred it neither moves nor changes the flag). Units: world units per second.
#include "engine/scene/Behaviour.h"

namespace sd {
class Animator;
namespace ui {
class Joystick;
}
}  // namespace sd

class Spaceman : public sd::Behaviour {
public:
    void start() override;
    void update() override;

    float joy_x = 0, joy_y = 0;
    sd::ui::Joystick* fixedJoystick = nullptr;  // (scene)
    float speed = 2.5f;                         // (scene)
    sd::Animator* animator = nullptr;           // taken on the first frame
};
