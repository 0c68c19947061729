#include "game/waves/EnemyMaveManger.h"

#include "engine/core/Log.h"

EnemyMaveManger* EnemyMaveManger::instance = nullptr;

MaveType EnemyMaveManger::getNowMaveType(int lv) {
    if (lv >= 0 && lv < static_cast<int>(maveinfoList.size())) maveinfo = maveinfoList[static_cast<size_t>(lv)];
    return maveinfo.maveType;
}

void EnemyMaveManger::startMave(int lv) { startedMave = lv; }
void EnemyMaveManger::clearAllMave() { nowEnemyNum = 0; }
void EnemyMaveManger::openHelpJumpSystem() {}
void EnemyMaveManger::ClearAndFlushMave() {
    sd::Log::write("清空并刷新波次");
    clearAllMave();
}
