#pragma once
// Small helpers the enemy and field templates share: sprites sized in world units, and the
// physics layers of the field with the pairs that must not meet.
#include <string_view>

#include "engine/render/Sprite.h"

namespace content {

/// A sprite from the art folder drawn `worldWidth` world units wide, whatever its SVG size
/// (so a tiny star scaled up twenty times keeps a crisp raster).
sd::Sprite spriteOfWidth(std::string_view artPath, float worldWidth);

/// The index of a physics layer, defining it on first use. Enemies are on "Emeny", their
/// bullets on "EmenyBullet" (the ship's side names "Player" and "PlayerBullet"); meteorites,
/// stars, patches and signal points stay on Default, which meets everything.
int fieldLayer(std::string_view name);

/// Enemy bullets pass through enemies and through each other; the enemies' sensing parts
/// ("EmenyTrigger") meet only the ship. Process-wide; idempotent (the
/// game scene applies it at each build).
void applyFieldCollisionRules();

}  // namespace content
