#pragma once
// The settings of one bullet kind (designer data, content/data/bullets.json).
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/flow/HurtSource.h"
#include "game/ship/BulletFlight.h"
#include "game/ship/BulletType.h"
#include "game/ship/ShotSound.h"

struct BulletTypeSprite {
    BulletType bulletType = BulletType::player;
    sd::Sprite sprite;         // the bullet's look (also its shadow's)
    sd::Vec3 createOffset{};   // spawn offset of the offset start, world units
    float zoomSize = 1.0f;     // scale factor applied at each start
    float destoryTime = 1.5f;  // lifetime, seconds
    float runSpeed = 10.0f;    // world units per second
    float roteSpeed = 0.0f;    // degrees per second, used only by Rote()
    // Its flight (the defaults: a ship's bullet along the muzzle at its own speed).
    BulletSide side = BulletSide::ship;
    BulletFlight flight = BulletFlight::muzzle;
    bool aims = false;                   // steers toward the first enemy of the aiming range
    bool addsShipSpeed = false;          // the ship's speed at the start joins runSpeed
    ShotSound sound = ShotSound::light;  // of a volley of this kind
    HurtSource hurt = HurtSource::EnemyBullet;  // what the ship's news says it was hit by
};
