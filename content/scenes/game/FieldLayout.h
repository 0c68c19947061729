#pragma once
// Where things are in the game scene (world units; the ship is about 1 unit long).
// The tutorial's area and the main play area lie side by side in the same scene.
namespace content::layout {

/// Column of the main play area (the ship starts there once the tutorial is done).
inline constexpr float kMainX = 435.0f;
/// Column of the tutorial's area.
inline constexpr float kTutorialX = 2.15f;
/// The tutorial's lane runs up from the ship's start (local y in the tutorial's area): the
/// first enemies behind the first barrier, the boss's marker, the signal point behind it and
/// the second barrier before the warp.
inline constexpr float kBarrier1Y = 12.0f;
inline constexpr float kBarrier2Y = 24.0f;
inline constexpr float kBarrierThickness = 0.4f;
inline constexpr float kTutorialSignalX = 3.0f;
inline constexpr float kTutorialSignalY = 22.0f;
/// The lane's walls (local to the tutorial's area): wide enough for the two boards beside the
/// start, from below the fly-in's start to above the tutorial's warp, so a first-time pilot
/// cannot wander off into empty space. Its markers span the whole width.
inline constexpr float kLaneHalfWidth = 12.5f;
inline constexpr float kLaneBottomY = -14.0f;
inline constexpr float kLaneTopY = 36.0f;
/// The barriers close the lane from wall to wall.
inline constexpr float kBarrierWidth = 2 * kLaneHalfWidth;
/// The main play field: a rectangle centred on (kMainX, 0). Its edges wrap the ship around.
inline constexpr float kFieldHalfWidth = 30.0f;
inline constexpr float kFieldHalfHeight = 26.0f;
/// The camera's view while flying the ship: half its height in world units (the HUD tweens it
/// between this, the space walk's 6.56 and the pause view's 10.8).
inline constexpr float kCameraSize = 9.834635f;
/// The camera sits in front of the field.
inline constexpr float kCameraZ = -4.0f;

}  // namespace content::layout
