#pragma once
// Sorting orders of the world's sprites, back to front.
namespace content::draw {

inline constexpr int kFieldLines = -20;  // the field's edge lines
inline constexpr int kPickups = 10;      // coins, hit-point drops
inline constexpr int kShadows = 14;      // ship and bullet shadows
inline constexpr int kTrail = 16;        // engine trail
inline constexpr int kAfterimage = 18;
inline constexpr int kBullets = 20;
inline constexpr int kShip = 30;
inline constexpr int kShipParts = 32;  // shield, hat, escort gear
inline constexpr int kFlash = 40;      // muzzle flash
inline constexpr int kText = 50;       // texts over the ship

}  // namespace content::draw
