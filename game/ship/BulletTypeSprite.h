#pragma once
// The settings of one bullet kind (designer data, content/data/bullets.json).
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/ship/BulletType.h"

struct BulletTypeSprite {
    BulletType bulletType = BulletType::player;
    sd::Sprite sprite;         // the bullet's look (also its shadow's)
    sd::Vec3 createOffset{};   // spawn offset of the offset start, world units
    float zoomSize = 1.0f;     // scale factor applied at each start
    float destoryTime = 1.5f;  // lifetime, seconds
    float runSpeed = 10.0f;    // world units per second
    float roteSpeed = 0.0f;    // degrees per second, used only by Rote()
};
