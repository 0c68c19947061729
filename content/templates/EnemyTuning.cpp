/*
 * Reads the designer values of the enemy behaviours into one EnemyTunings, checking each number as
 * it goes. parseEnemyTunings works on whatever reader it is given and keeps no state, while
 * enemyTunings runs it once on the shipped file and shares the result. The first bad value ends
 * the parse with an error, so callers never see a half-filled set.
 */
#include "content/templates/EnemyTuning.h"

#include "content/DataFiles.h"
#include "engine/platform/JsonReader.h"

namespace content {

EnemyTunings parseEnemyTunings(const sd::JsonReader& root) {
    EnemyTunings t;
    const sd::JsonReader base = root["FSMabstract"];
    t.base.explosionScale = base["explosionScale"].asPositiveFloat();
    t.base.explosionGrow = base["explosionGrow"].asPositiveFloat();
    t.base.deathSeconds = base["deathSeconds"].asPositiveFloat();
    // Zero is accepted here and for the other non-negative values, which can switch an effect off;
    // the positive ones refuse it.
    t.base.wudiSeconds = base["wudiSeconds"].asNonNegativeFloat();
    t.base.bounchSpeed = base["bounchSpeed"].asNonNegativeFloat();
    t.base.bounchSeconds = base["bounchSeconds"].asPositiveFloat();
    t.base.blinkShown = base["blinkShown"].asNonNegativeFloat();
    t.base.blinkHidden = base["blinkHidden"].asNonNegativeFloat();

    const sd::JsonReader fsm = root["FSM"];
    t.fsm.singleInterval = fsm["singleInterval"].asPositiveFloat();
    t.fsm.volleyInterval = fsm["volleyInterval"].asPositiveFloat();
    const sd::JsonReader offsets = fsm["volleyOffsets"];
    // Checked before size() and elements(), so a value of the wrong type is reported as such and
    // not as an empty volley.
    offsets.expectArray();
    if (offsets.size() == 0) offsets.fail("a volley needs at least one bullet");
    for (const sd::JsonReader& o : offsets.elements()) {
        o.expectArray();
        if (o.size() != 2) o.fail("expected [x, y]");
        // The file gives two coordinates and z is filled with 0: [0.2, 0.5] becomes (0.2, 0.5, 0).
        // The file's order is kept, one entry for each bullet.
        t.fsm.volleyOffsets.push_back({o[0].asFloat(), o[1].asFloat(), 0});
    }
    t.fsm.tutorialDrift = fsm["tutorialDrift"].asNonNegativeFloat();
    t.fsm.heightenHP = fsm["heightenHP"].asInt();
    if (t.fsm.heightenHP < 1) fsm["heightenHP"].fail("expected an integer of 1 or more");
    t.fsm.heightenSeconds = fsm["heightenSeconds"].asPositiveFloat();

    t.rotateBattery.fireInterval = root["RotateBatteryFSM"]["fireInterval"].asPositiveFloat();

    const sd::JsonReader ray = root["RayLineFSM"];
    t.rayLine.beamWidth = ray["beamWidth"].asPositiveFloat();
    t.rayLine.beamLength = ray["beamLength"].asPositiveFloat();
    t.rayLine.widenSeconds = ray["widenSeconds"].asPositiveFloat();
    t.rayLine.reachSeconds = ray["reachSeconds"].asPositiveFloat();
    t.rayLine.firstAim = ray["firstAim"].asPositiveFloat();
    t.rayLine.beamSeconds = ray["beamSeconds"].asPositiveFloat();
    t.rayLine.aimSeconds = ray["aimSeconds"].asPositiveFloat();

    const sd::JsonReader flash = root["FlashFSM"];
    t.flash.dashRange = flash["dashRange"].asPositiveFloat();
    t.flash.windUpTime = flash["windUpTime"].asPositiveFloat();
    t.flash.attTime = flash["attTime"].asPositiveFloat();
    // Equal times are refused too, since they would leave no time for the dash. A wind-up of 0.5
    // with an end of 0.8 leaves 0.3 seconds.
    if (t.flash.attTime <= t.flash.windUpTime)
        flash["attTime"].fail("the dash must end after the wind-up (more than windUpTime)");
    t.flash.windUpFrom = flash["windUpFrom"].asPositiveFloat();
    t.flash.windUpTo = flash["windUpTo"].asPositiveFloat();

    t.boom.pushSeconds = root["BoomFSM"]["pushSeconds"].asPositiveFloat();

    const sd::JsonReader bomb = root["BoomItem"];
    t.bomb.blastRadius = bomb["blastRadius"].asPositiveFloat();
    t.bomb.centreBlink = bomb["centreBlink"].asPositiveFloat();
    t.bomb.ringBlink = bomb["ringBlink"].asPositiveFloat();
    t.bomb.blastFrom = bomb["blastFrom"].asPositiveFloat();
    t.bomb.blastGrow = bomb["blastGrow"].asPositiveFloat();
    return t;
}

const EnemyTunings& enemyTunings() {
    // A static local, so the file is loaded on the first call and the reference stays good for the
    // rest of the run; later edits to the file are not picked up. If parsing throws, the value
    // stays uninitialised and the next call tries again.
    static const EnemyTunings t = parseEnemyTunings(loadData("enemy_tuning.json"));
    return t;
}

}  // namespace content
