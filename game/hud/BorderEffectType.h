#pragma once
// The screen-border flashes of the HUD.
enum class BorderEffectType { Red = 0, Green = 1, Sharke = 2, Mini = 3 };
