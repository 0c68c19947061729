#pragma once
// Where things are in the game scene (world units; the ship is about 1 unit long).
// The tutorial's area and the main play area lie side by side in the same scene.
namespace content::layout {

/// Column of the main play area (the ship starts there once the tutorial is done).
inline constexpr float kMainX = 435.0f;
/// Column of the tutorial's area.
inline constexpr float kTutorialX = 2.15f;
/// The main play field: a rectangle centred on (kMainX, 0). Its edges wrap the ship around.
inline constexpr float kFieldHalfWidth = 30.0f;
inline constexpr float kFieldHalfHeight = 26.0f;
/// The camera's view while flying the ship: half its height in world units (the HUD tweens it
/// between this, the space walk's 6.56 and the pause view's 10.8).
inline constexpr float kCameraSize = 9.834635f;
/// The camera sits in front of the field.
inline constexpr float kCameraZ = -4.0f;

}  // namespace content::layout
