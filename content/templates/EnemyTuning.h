#pragma once
// The enemy behaviours' designer values (content/data/enemy_tuning.json), one section a
// behaviour named after it: what every kind shares (FSMabstract) and each kind's own. Every bad
// value raises sd::JsonError naming the file and the key ("enemy_tuning.json:
// FSM.volleyInterval: expected a number above 0").
#include "game/enemies/BoomFSM.h"
#include "game/enemies/BoomItem.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FSMabstract.h"
#include "game/enemies/FlashFSM.h"
#include "game/enemies/RayLineFSM.h"
#include "game/enemies/RotateBatteryFSM.h"

namespace sd {
class JsonReader;
}

namespace content {

struct EnemyTunings {
    FSMabstract::Tuning base;
    FSM::Tuning fsm;
    RotateBatteryFSM::Tuning rotateBattery;
    RayLineFSM::Tuning rayLine;
    FlashFSM::Tuning flash;
    BoomFSM::Tuning boom;
    BoomItem::Tuning bomb;  // the field's timed bombs
};

EnemyTunings parseEnemyTunings(const sd::JsonReader& root);
/// content/data/enemy_tuning.json, read once per process.
const EnemyTunings& enemyTunings();

}  // namespace content
