#pragma once
// The ship's designer values (content/data/ship.json) and the bullet kinds'
// (content/data/bullets.json) and the weapon table (content/data/weapons.json), read into plain
// records. Every bad value raises sd::JsonError
// naming the file and the key path ("bullets.json: bulletTypeSprites[3].runSpeed: expected a
// number"). Sprites are named by their art path and loaded by whoever builds the Entities.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Vec3.h"
#include "game/ship/BulletType.h"
#include "game/ship/WeaponTable.h"

namespace sd {
class JsonReader;
}

namespace content {

/// One bullet kind's settings, as designers write them.
struct BulletKindData {
    BulletType bulletType = BulletType::player;
    std::string sprite;  // art path
    sd::Vec3 createOffset{};
    float zoomSize = 1.0f;
    float destoryTime = 1.5f;  // seconds; 1.5 when not given
    float runSpeed = 10.0f;    // world units per second
    float roteSpeed = 0.0f;    // degrees per second
};

struct BulletData {
    float drag = 0.1f;
    std::string autoActackSprite;
    /// Indexed by BulletType: every kind appears exactly once in the file.
    std::array<BulletKindData, 9> kinds;
};

struct ShipData {
    float HP = 10, maxHP = 10;
    float speed = 2.5f;  // the astronaut's walking speed
    float maxSpeed = 6.8f, initMaxSpped = 7.0f, maxAcceleration = 5.0f;
    std::vector<int> lv_needExp;
    std::array<std::string, 3> skins;  // art paths by PlayerSkin
    sd::Vec3 muzzle{0, 0.72f, 0}, specialMuzzle{0, 0.85f, 0}, tailMuzzle{0, -0.62f, 0};
    float hitShakeSeconds = 0, hitShakeQuake = 0;
    // Trigger sizes, world units.
    float shipRadius = 0.5f, aimRange = 8.0f, bulletRadius = 0.16f;
    float coinRadius = 0.3f, hpDropRadius = 0.35f, zuliJianceRadius = 0.6f;
    // Pickups: speeds in world units per second, spins in degrees per second.
    float coinSpeed = 15, coinRotespeed = 0, hpDropSpeed = 15, hpDropRotespeed = 0;
    float gearDistance = 1.5f, gearSpped = 90;
    float canyingSpeed = 3;
    float trailDuration = 0.87f, trailLifetime = 0.2f, trailRate = 60, trailSize = 0.3f;
};

/// The kind named as in the enumeration ("player_sandan"); fails naming the key otherwise.
BulletType parseBulletType(const sd::JsonReader& value);

BulletData parseBulletData(const sd::JsonReader& root);
ShipData parseShipData(const sd::JsonReader& root);

/// The weapon table: each weapon names its bullet kind once, its volley is not empty, each
/// shot's muzzle is one of the ship's three and every interval is above 0.
WeaponTable parseWeaponTable(const sd::JsonReader& root);

/// content/data/bullets.json, read once per process.
const BulletData& bulletData();
/// content/data/ship.json, read once per process.
const ShipData& shipData();
/// content/data/weapons.json, read once per process.
const WeaponTable& weaponTable();

}  // namespace content
