#pragma once
// One wave of the wave table (a star sector).
#include <vector>

#include "game/flow/MaveEnemyInfo.h"
#include "game/waves/MaveType.h"

struct Maveinfo {
    int maveLV = 0;
    int needkillEnemyNum = 0;
    int maxEnemyNum = 10;
    int maxYunshiNum = 4;
    std::vector<MaveEnemyInfo> maveEnemyinfos;
    MaveType maveType = MaveType::Normal;
};
