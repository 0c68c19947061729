#pragma once
// The screen's border and outer frame: a red flash when the ship is hit, a shake when it
// bumps into something, the shrink that leaves the run (Mini), and the outer frame that the
// restriction device hides while it runs. UIManger::ScreenBorderEffect drives it.
#include "engine/scene/Behaviour.h"
#include "game/hud/BorderEffectType.h"

class ScreenBorder : public sd::Behaviour {
public:
    static constexpr float kRedSeconds = 0.2f;
    static constexpr float kShakeSeconds = 0.3f;

    void ScreenBorderEffect(BorderEffectType borderEffectType);
    void showWaiBianKuang();
    void hideWaiBianKuang();

    /// The border image over the whole screen (white at rest).
    sd::Entity* screenBorder = nullptr;
    /// The outer frame.
    sd::Entity* waiBiankuang = nullptr;
    /// The HUD whose rotation a shake sets back to 0.
    sd::Entity* hud = nullptr;

    /// Effects played, by kind (Green counts but shows nothing).
    int effects[4] = {0, 0, 0, 0};
};
