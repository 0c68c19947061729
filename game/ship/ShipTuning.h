#pragma once
// The ship's designer values (content/data/ship.json "tuning" and the top-level start values,
// content/data/weapons.json), set on PlayerManger by the scene builder before the first
// frame. The ship keeps them unchanged; what changes in play (hit points, the top speed a buff
// raises, the gauge) is the ship's own state, started from these.
//
// Units: seconds, world units, world units per second, degrees.
#include <array>
#include <vector>

#include "engine/core/Vec3.h"
#include "game/ship/WeaponTable.h"

struct ShipTuning {
    // --- the start of a run
    float HP = 0, maxHP = 0;
    float speed = 0;            // the astronaut's walking speed
    float maxSpeed = 0;         // the top speed returnSpeed gives back
    float initMaxSpped = 0;     // the base top speed
    float maxAcceleration = 0;  // speed change per second
    std::vector<int> lv_needExp;
    /// Past the experience table's end each level needs this much more than the one before.
    float expPastTable = 0;
    /// The camera's shake on each hit taken (0 s: none), seconds and world units.
    float hitShakeSeconds = 0, hitShakeQuake = 0;

    // --- the engine trail at cruise (the dash widens it)
    float trailDuration = 0, trailLifetime = 0;

    // --- the dash (K, the dash button)
    struct Dash {
        float speed = 0;         // the astronaut's walking speed while it lasts
        float initMaxSpped = 0;  // the ship's top speed while it lasts
        float seconds = 0;       // how long it lasts
        float trailDuration = 0, trailLifetime = 0;
        float afterimageDelay = 0;  // seconds between the two afterimages
        float afterimageSpeed = 0;  // the second afterimage's own speed
    } dash;

    // --- gauges and timers
    float xianzhiRate = 0;     // the restriction gauge's share charged or drained per second
    float refreshSeconds = 0;  // a fight quiet this long (no hit either way) refreshes the wave

    // --- modules: hit points per module level, for slot 1 and slot 2
    std::array<float, 2> moudleHPFactors{};

    // --- speeds and accelerations set by the scene
    float slowMaxSpeed = 0;  // the top speed during a scan (slowSpeed)
    float walkMaxSpeed = 0;  // the top speed written while the astronaut is out
    float starAcceleration = 0, starExitAcceleration = 0;  // in and out of a star's pull

    // --- sizes
    float bigScale = 0;        // the size buff's scale
    sd::Vec3 smallScale{};     // the small buff's scale
    float resizeSeconds = 0;   // how long either change takes
    float restShrink = 0;      // the ship at rest is this much smaller...
    float restSeconds = 0;     // ... shrinking or regaining its size over this long
    float restBelowSpeed = 0;  // ... while slower than this

    // --- the field's edges: the ship reappears this far inside the opposite edge
    float wrapInset = 0;

    // --- the death-blow buff: a hit that leaves this many hit points sets this damage
    float deathBlowHP = 0;
    int deathBlowAggress = 0;

    WeaponTable weapons;
};
