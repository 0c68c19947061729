#pragma once
// The home screen's side of the attract mode: counts the seconds the home screen stands as it
// is (the desk shown, no panel, no dialog, no splash) without a press of the player's, and
// after AttractRun::kIdleSeconds starts the demonstration. The home scene has one unless the
// pilot bot flies every run (then the bot starts the runs itself).
#include "engine/scene/Behaviour.h"

class AttractMode : public sd::Behaviour {
public:
    void update() override;
    float idleSeconds() const { return idle_; }

private:
    float idle_ = 0;
};
