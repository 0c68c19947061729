#pragma once
// How a bullet kind flies and whose it is: facts of its row in content/data/bullets.json, read
// by the bullet's flight (BulletManger), the ship's volley and the pilot bot.

/// Who fires a kind. An enemy's bullet flies on the enemy bullets' layer, hurts the ship and
/// passes through enemies; the ship's flies on the ship bullets' layer and hurts enemies.
enum class BulletSide { ship, enemy };

/// The direction a main start gives a kind, with `up` the muzzle's up direction, `offset` the
/// shooter's offset and `speed` the kind's runSpeed (plus the ship's speed when the kind takes
/// it): along the muzzle (up × speed, the offset ignored), along the muzzle plus the offset
/// ((up + offset) × speed), or along the muzzle scaled by the offset's x (up × speed × offset.x,
/// so an x of −1 fires backwards).
enum class BulletFlight { muzzle, muzzlePlusOffset, muzzleTimesOffsetX };
