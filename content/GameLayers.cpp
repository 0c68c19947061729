/*
 * Defines the named layers, then writes the collision matrix one row at a time. Since a row also
 * overwrites its column, the last row written decides each pair, and the order of the calls is
 * part of the result.
 */
#include "content/GameLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace content {

const GameLayers& defineGameLayers() {
    using sd::PhysicsLayers;
    // Static because callers get a reference to it; a repeat call fills the same object again.
    static GameLayers l;
    l.player = PhysicsLayers::define("Player");
    l.playerBullet = PhysicsLayers::define("PlayerBullet");
    l.emenyBullet = PhysicsLayers::define("EmenyBullet");
    l.emeny = PhysicsLayers::define("Emeny");
    l.pickup = PhysicsLayers::define("Pickup");
    l.border = PhysicsLayers::define("Border");
    l.sensor = PhysicsLayers::define("Sensor");
    l.astronaut = PhysicsLayers::define("Astronaut");
    l.walkBoundary = PhysicsLayers::define("WalkBoundary");

    const std::uint32_t everything = PhysicsLayers::kAllLayers;
    const auto bit = PhysicsLayers::maskOf;
    const std::uint32_t bullets = bit(l.playerBullet) | bit(l.emenyBullet);
    const std::uint32_t lone = bit(l.pickup) | bit(l.border) | bit(l.sensor);
    // Rows are written one after another; each row also sets its column, so the narrow
    // layers come last.
    PhysicsLayers::setCollisionMask(l.player, everything & ~bit(l.playerBullet) & ~bit(l.sensor));
    // This row still lets bullets meet Astronaut and WalkBoundary; the rows of those two layers,
    // written later, clear both pairs.
    PhysicsLayers::setCollisionMask(l.playerBullet, everything & ~bullets & ~lone & ~bit(l.player));
    PhysicsLayers::setCollisionMask(l.emenyBullet, everything & ~bullets & ~lone & ~bit(l.emeny));
    // Clears Pickup against all but Player, including pairs that earlier rows had switched on.
    PhysicsLayers::setCollisionMask(l.pickup, bit(l.player));
    PhysicsLayers::setCollisionMask(l.border, bit(l.player));
    // Emeny has no row of its own, so its pair with Sensor is set from this side.
    PhysicsLayers::setCollisionMask(l.sensor, bit(PhysicsLayers::kDefault) | bit(l.emeny));
    PhysicsLayers::setCollisionMask(l.astronaut, bit(PhysicsLayers::kDefault) | bit(l.player));
    // Also undoes the Player and WalkBoundary pair, which the Player row had allowed.
    PhysicsLayers::setCollisionMask(l.walkBoundary, bit(PhysicsLayers::kDefault));
    return l;
}

}  // namespace content
