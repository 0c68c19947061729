#pragma once
// Small helpers the enemy and field templates share: sprites sized in world units, and the
// physics layers of the field with the pairs that must not meet.
#include <string_view>

#include "engine/render/Sprite.h"

namespace content {

/// A sprite from the art folder drawn `worldWidth` world units wide, whatever its SVG size
/// (so a tiny star scaled up twenty times keeps a crisp raster).
sd::Sprite spriteOfWidth(std::string_view artPath, float worldWidth);

/// The index of a field layer, defining it on first use: "Player", "emeny", "bullet" (the
/// ship's bullets), "emenyBullet", "yunshi", "star", "patch", "signalPoint".
int fieldLayer(std::string_view name);

/// Enemy bullets pass through enemies, each other, meteorites, stars and signal points;
/// stars only meet meteorites. Process-wide; idempotent (the game scene applies it each build).
void applyFieldCollisionRules();

}  // namespace content
