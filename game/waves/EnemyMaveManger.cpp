#include "game/waves/EnemyMaveManger.h"

#include "engine/core/Log.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"

EnemyMaveManger* EnemyMaveManger::instance = nullptr;

MaveType EnemyMaveManger::getNowMaveType(int lv) {
    if (lv >= 0 && lv < static_cast<int>(maveinfoList.size()))
        maveinfo = maveinfoList[static_cast<size_t>(lv)];
    return maveinfo.maveType;
}

void EnemyMaveManger::startMave(int lv) {
    startedMave = lv;
}
void EnemyMaveManger::clearAllMave() {
    nowEnemyNum = 0;
}
void EnemyMaveManger::openHelpJumpSystem() {}

void EnemyMaveManger::clearXingQuAllMave() {
    for (PoolType t : {PoolType::emeny, PoolType::Emeny2, PoolType::flashEnemy,
                       PoolType::RayLineEnemy, PoolType::RotateBatteryEnemy, PoolType::Bullet})
        PoolManger::ClearAll(t);
    nowEnemyNum = 0;
    killEnemyNum = maveinfo.needkillEnemyNum + 1;
    isfinish = true;
    if (UIManger::instance) UIManger::instance->fluashKillNum(killEnemyNum);
}

void EnemyMaveManger::ClearAndFlushMave() {
    sd::Log::write("清空并刷新波次");
    clearAllMave();
}
