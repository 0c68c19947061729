#pragma once
// The ship's weapons as designers write them (content/data/weapons.json): for each bullet kind
// the ship can fire, the bullets of one volley, the wait between volleys in automatic mode and
// the cool-down after a volley. The ship fires every weapon through one volley and one
// automatic routine reading this table; a kind that is not in it (the enemies' kinds) fires
// nothing.
//
// Units: seconds; offsets as the bullet's flight takes them (added to the muzzle's up direction
// in world axes, or read as a factor by kinds that say so).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec3.h"
#include "game/ship/BulletType.h"

/// The ship's muzzle points (children of the ship, named in ship.json "muzzles").
enum class Muzzle {
    front,    // "子弹发射点"
    special,  // "特殊子弹发射点"
    tail,     // "子弹发射点尾部"
};

/// One bullet of a volley.
struct WeaponShot {
    Muzzle muzzle = Muzzle::front;
    sd::Vec3 offset{};
};

struct Weapon {
    BulletType bulletType = BulletType::player;
    /// The bullets of one volley, in the order they leave.
    std::vector<WeaponShot> volley;
    /// Seconds between volleys in automatic mode (the first leaves at once); none: switching
    /// automatic fire on fires one volley and nothing more.
    std::optional<float> autoInterval;
    /// Seconds after a volley during which the weapon does not fire (0: no cool-down).
    float cooldown = 0;
    /// Diagnostic lines: written after each volley, and when automatic fire starts.
    std::string volleyLog, autoLog;
};

class WeaponTable {
public:
    WeaponTable() = default;
    explicit WeaponTable(std::vector<Weapon> weapons) : weapons_(std::move(weapons)) {}

    /// The weapon firing `kind`, or null when the ship cannot fire it.
    const Weapon* find(BulletType kind) const {
        for (const Weapon& w : weapons_)
            if (w.bulletType == kind) return &w;
        return nullptr;
    }
    const std::vector<Weapon>& weapons() const { return weapons_; }

private:
    std::vector<Weapon> weapons_;
};
