#pragma once
// The numbers of the pooled kinds that the code names. The numbers are fixed. Every kind,
// these and any other, is declared in the registry (PoolKinds), which gives it its name, its
// pool and its part in a wave clear; a kind no code names needs no member here.
enum class PoolType {
    emeny = 0,
    yunshi = 1,
    smallYunshi = 2,
    caijiZhangai = 3,
    Coin = 4,
    HurtEffect = 5,
    flashEnemy = 6,
    Star = 7,
    RotateBatteryEnemy = 8,
    Patch1 = 9,
    Patch2 = 10,
    Patch3 = 11,
    Patch4 = 12,
    SignalPoint = 13,
    BlackGroupItem = 14,
    newYunshi = 15,
    RayLineEnemy = 16,
    SanDanEnemy = 17,
    Bullet = 18,
    Emeny2 = 19,
    HPdropObject = 20,
    HelpEnemy = 21,
    HelpBoss = 22,
    StarBack = 23,
};

