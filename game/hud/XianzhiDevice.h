#pragma once
// The space-restriction device: its button on the HUD and the device placed in the world.
// Pressed when charged, it anchors the view where the ship is (the camera stops following),
// plays the restriction theme and starts the ship's countdown; pressed again, or run out, it
// ends: the normal theme, the outer frame back, the camera on the ship, the charge from zero.
//
// Running out (the ship calls closeXianzhi) ends the device exactly as pressing it off does,
// so the next press switches it on again.
#include "engine/scene/Behaviour.h"

class HudControls;

class XianzhiDevice : public sd::Behaviour {
public:
    /// Seconds after a tutorial press before the run resumes.
    static constexpr float kHelpResumeSeconds = 1.7f;

    /// The button's handler.
    void onButton();
    /// The device ends: away from the world, the camera follows the ship, the charge restarts.
    void closeXianzhi();
    /// The run goes on again (the tutorial's press, by name 1.7 s later).
    void closeHelpScance();

    HudControls* ui = nullptr;
    /// The device placed in the world (hidden while it is not running).
    sd::Entity* xianzhi = nullptr;
};
