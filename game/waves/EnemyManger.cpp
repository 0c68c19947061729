#include "game/waves/EnemyManger.h"

EnemyManger* EnemyManger::instance = nullptr;

void EnemyManger::CreateOneEmemeny(int num, sd::Vec3 postion) {
    leaveEmeny = num;
    helpEnemyRequests.push_back(postion);
}

void EnemyManger::CreateHelpBoss(sd::Vec3 postion) {
    helpBossRequests.push_back(postion);
}
