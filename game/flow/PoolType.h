#pragma once
// The kinds of pooled objects. The numbers are fixed: the wave table stores them.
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

inline constexpr int kPoolTypeCount = 24;

/// The member's name as written in the enumeration ("emeny", "Coin", ...).
const char* poolTypeName(PoolType t);
