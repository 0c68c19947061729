#include "content/templates/EnemyTuning.h"

#include "content/DataFiles.h"
#include "engine/platform/JsonReader.h"

namespace content {

namespace {

float positive(const sd::JsonReader& r) {
    const float v = r.asFloat();
    if (!(v > 0)) r.fail("expected a number above 0");
    return v;
}

float notNegative(const sd::JsonReader& r) {
    const float v = r.asFloat();
    if (!(v >= 0)) r.fail("expected a number of 0 or more");
    return v;
}

}  // namespace

EnemyTunings parseEnemyTunings(const sd::JsonReader& root) {
    EnemyTunings t;
    const sd::JsonReader base = root["FSMabstract"];
    t.base.explosionScale = positive(base["explosionScale"]);
    t.base.explosionGrow = positive(base["explosionGrow"]);
    t.base.deathSeconds = positive(base["deathSeconds"]);
    t.base.wudiSeconds = notNegative(base["wudiSeconds"]);
    t.base.bounchSpeed = notNegative(base["bounchSpeed"]);
    t.base.bounchSeconds = positive(base["bounchSeconds"]);
    t.base.blinkShown = notNegative(base["blinkShown"]);
    t.base.blinkHidden = notNegative(base["blinkHidden"]);

    const sd::JsonReader fsm = root["FSM"];
    t.fsm.singleInterval = positive(fsm["singleInterval"]);
    t.fsm.volleyInterval = positive(fsm["volleyInterval"]);
    const sd::JsonReader offsets = fsm["volleyOffsets"];
    offsets.expectArray();
    if (offsets.size() == 0) offsets.fail("a volley needs at least one bullet");
    for (const sd::JsonReader& o : offsets.elements()) {
        o.expectArray();
        if (o.size() != 2) o.fail("expected [x, y]");
        t.fsm.volleyOffsets.push_back({o[0].asFloat(), o[1].asFloat(), 0});
    }
    t.fsm.tutorialDrift = notNegative(fsm["tutorialDrift"]);
    t.fsm.heightenHP = fsm["heightenHP"].asInt();
    if (t.fsm.heightenHP < 1) fsm["heightenHP"].fail("expected an integer of 1 or more");
    t.fsm.heightenSeconds = positive(fsm["heightenSeconds"]);

    t.rotateBattery.fireInterval = positive(root["RotateBatteryFSM"]["fireInterval"]);

    const sd::JsonReader ray = root["RayLineFSM"];
    t.rayLine.beamWidth = positive(ray["beamWidth"]);
    t.rayLine.beamLength = positive(ray["beamLength"]);
    t.rayLine.widenSeconds = positive(ray["widenSeconds"]);
    t.rayLine.reachSeconds = positive(ray["reachSeconds"]);
    t.rayLine.firstAim = positive(ray["firstAim"]);
    t.rayLine.beamSeconds = positive(ray["beamSeconds"]);
    t.rayLine.aimSeconds = positive(ray["aimSeconds"]);

    const sd::JsonReader flash = root["FlashFSM"];
    t.flash.dashRange = positive(flash["dashRange"]);
    t.flash.windUpTime = positive(flash["windUpTime"]);
    t.flash.attTime = positive(flash["attTime"]);
    if (t.flash.attTime <= t.flash.windUpTime)
        flash["attTime"].fail("the dash must end after the wind-up (more than windUpTime)");
    t.flash.windUpFrom = positive(flash["windUpFrom"]);
    t.flash.windUpTo = positive(flash["windUpTo"]);

    t.boom.pushSeconds = positive(root["BoomFSM"]["pushSeconds"]);

    const sd::JsonReader bomb = root["BoomItem"];
    t.bomb.blastRadius = positive(bomb["blastRadius"]);
    t.bomb.centreBlink = positive(bomb["centreBlink"]);
    t.bomb.ringBlink = positive(bomb["ringBlink"]);
    t.bomb.blastFrom = positive(bomb["blastFrom"]);
    t.bomb.blastGrow = positive(bomb["blastGrow"]);
    return t;
}

const EnemyTunings& enemyTunings() {
    static const EnemyTunings t = parseEnemyTunings(loadData("enemy_tuning.json"));
    return t;
}

}  // namespace content
