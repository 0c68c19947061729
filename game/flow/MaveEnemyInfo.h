#pragma once
// One enemy kind of a wave and its draw weight (a wave table record; the weighted draw of
// RandomUtils reads it).
#include "game/flow/PoolType.h"

struct MaveEnemyInfo {
    PoolType poolType = PoolType::emeny;
    float createProbability = 0.0f;

    MaveEnemyInfo() = default;
    MaveEnemyInfo(PoolType type, float probability) : poolType(type), createProbability(probability) {}
};
