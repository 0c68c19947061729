#pragma once
// The game's physics layers and which of them meet (project settings, shared by every scene;
// defineGameLayers is safe to call again). A bullet of either side, a pickup and an edge of
// the field each meet only what its rules are about:
//   Player        the ship's body
//   PlayerBullet  the ship's bullets: enemies, map pieces, meteorites (not the ship)
//   EmenyBullet   enemy and turret bullets: the ship, map pieces (never an enemy)
//   Emeny         enemies
//   Pickup        coins and hit-point drops: the ship only
//   Border        the field's edges: the ship only
//   Sensor        the ship's aiming range and drag sensor: enemies and map pieces
//   Astronaut     the astronaut of the space walk: the ship (hull and hatch), signal points,
//                 small meteorites (Default); never enemies or bullets
//   WalkBoundary  the walk area's inner boundary round the parked ship: small meteorites
//                 (Default) only, so the astronaut walks through it to the ship
// Everything else (meteorites, stars, patches, markers) stays on Default, which meets all.
namespace content {

struct GameLayers {
    int player, playerBullet, emenyBullet, emeny, pickup, border, sensor, astronaut, walkBoundary;
};

/// Defines the layers and the collision matrix; returns their indices.
const GameLayers& defineGameLayers();

}  // namespace content
