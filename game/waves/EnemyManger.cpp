#include "game/waves/EnemyManger.h"

#include "engine/core/Log.h"
#include "game/flow/PoolManger.h"

EnemyManger* EnemyManger::instance = nullptr;

void EnemyManger::CreateOneEmemeny(int num, sd::Vec3 postion) {
    leaveEmeny = num;
    PoolManger::Release(PoolType::HelpEnemy, postion);
}

void EnemyManger::CreateHelpBoss(sd::Vec3 postion) {
    sd::Log::write("生成教程boss");
    PoolManger::Release(PoolType::HelpBoss, postion);
}
