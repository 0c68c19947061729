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
#include "game/flow/HurtSource.h"
#include "game/ship/BulletFlight.h"
#include "game/ship/BulletType.h"
#include "game/ship/ShipTuning.h"
#include "game/ship/ShotSound.h"
#include "game/ship/WeaponTable.h"

namespace sd {
class JsonReader;
}

namespace content {

/// One bullet kind's settings, as designers write them.
struct BulletKindData {
    BulletType bulletType = BulletType::player;  // its number
    std::string name;                            // what the other tables call it
    std::string sprite;  // art path
    sd::Vec3 createOffset{};
    float zoomSize = 1.0f;
    float destoryTime = 1.5f;  // seconds; 1.5 when not given
    float runSpeed = 10.0f;    // world units per second
    float roteSpeed = 0.0f;    // degrees per second
    // Its flight: "side" ("ship" or "enemy"), "flight" ("muzzle", "muzzlePlusOffset" or
    // "muzzleTimesOffsetX"), "aims" and "addsShipSpeed" (false when not given), and "sound"
    // ("light", "scatter", "wave", "heavy" or "enemy"); "hurtSource", what a hit on the ship is
    // put down to ("enemyBullet", the default, or "turretBullet").
    BulletSide side = BulletSide::ship;
    BulletFlight flight = BulletFlight::muzzle;
    bool aims = false;
    bool addsShipSpeed = false;
    ShotSound sound = ShotSound::light;
    HurtSource hurt = HurtSource::EnemyBullet;
};

struct BulletData {
    float drag = 0.1f;
    std::string autoActackSprite;
    /// Indexed by BulletType: every kind appears exactly once in the file.
    std::array<BulletKindData, kBulletTypeCount> kinds;

    /// The kind's name as the file gives it ("player_sandan").
    const std::string& name(BulletType kind) const {
        return kinds[static_cast<std::size_t>(kind)].name;
    }
    /// The kind of that name, or null.
    const BulletKindData* find(const std::string& name) const {
        for (const BulletKindData& k : kinds)
            if (k.name == name) return &k;
        return nullptr;
    }
};

struct ShipData {
    /// What PlayerManger keeps (the weapons come from weaponTable()).
    ShipTuning tuning;
    std::array<std::string, 3> skins;  // art paths by PlayerSkin
    sd::Vec3 muzzle{}, specialMuzzle{}, tailMuzzle{};
    // Trigger sizes, world units.
    float shipRadius = 0, aimRange = 0, bulletRadius = 0;
    float coinRadius = 0, hpDropRadius = 0, zuliJianceRadius = 0;
    // Pickups: speeds in world units per second, spins in degrees per second.
    float coinSpeed = 0, coinRotespeed = 0, hpDropSpeed = 0, hpDropRotespeed = 0;
    float hpDropDelay = 0, hpDropHeal = 0;  // the hit-point drop: seconds from its touch, hit points
    float gearDistance = 0, gearSpped = 0;
    float canyingSpeed = 0, canyingLifetime = 0;  // the dash afterimage
    float trailRate = 0, trailSize = 0;
};

/// The kind named as in the bullet table ("player_sandan"); fails naming the key otherwise.
BulletType parseBulletType(const sd::JsonReader& value, const BulletData& bullets);

/// Every row: a number of a kind and a name, each once, and every kind has its row; its side,
/// flight and sound by name; only the ship's kinds aim.
BulletData parseBulletData(const sd::JsonReader& root);
ShipData parseShipData(const sd::JsonReader& root);

/// The weapon table: each weapon names one of the ship's bullet kinds once, its volley is not
/// empty, each
/// shot's muzzle is one of the ship's three and every interval is above 0. Kinds are named as
/// in `bullets`.
WeaponTable parseWeaponTable(const sd::JsonReader& root, const BulletData& bullets);

/// content/data/bullets.json, read once per process.
const BulletData& bulletData();
/// content/data/ship.json, read once per process.
const ShipData& shipData();
/// content/data/weapons.json, read once per process.
const WeaponTable& weaponTable();

}  // namespace content
