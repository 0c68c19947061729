#pragma once
// The settings of one bullet kind, kept on the bullet template: look, spawn offset, scale
// factor, lifetime (seconds), flight speed (world units per second) and spin (degrees per
// second).
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/ship/BulletType.h"

struct BulletTypeSprite {
    BulletType bulletType = BulletType::player;
    sd::Sprite sprite;
    sd::Vec3 createOffset{};
    float zoomSize = 1.0f;
    float destoryTime = 1.5f;
    float runSpeed = 6.0f;
    float roteSpeed = 0.0f;
};
