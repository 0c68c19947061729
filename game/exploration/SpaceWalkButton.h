#pragma once
// The control that sends the astronaut out: once the sector's signal has been scanned and
// collected, a button "出舱" shows over the controls (key E on a desktop); pressing it switches
// the run to the space walk. It hides while the run is held, on the walk itself, and once
// the signal has been delivered. It lives on an always-active holder and shows its `view`.
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Button;
}

class SpaceWalkButton : public sd::Behaviour {
public:
    void start() override;
    void update() override;

    /// True when the walk may begin now.
    static bool canWalk();
    /// Begins the walk (what the button and the key do); false when it may not begin.
    bool startWalk();

    sd::Entity* view = nullptr;         // (scene) the button's root, shown while a walk may begin
    sd::ui::Button* button = nullptr;   // (scene)
};
