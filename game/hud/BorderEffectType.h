#pragma once
// The screen-border effects the HUD plays on hits and collisions.
enum class BorderEffectType {
    Red = 0,     // a red flash (damage)
    Green = 1,   // nothing
    Sharke = 2,  // the border shakes (collisions)
    Mini = 3,    // the border closes and the home scene loads (unused)
};
