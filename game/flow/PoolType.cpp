/*
 * Turns a pool type into a printable name by using its number as a table index.
 */
#include "game/flow/PoolType.h"

const char* poolTypeName(PoolType t) {
    // Order must follow the enum's numbers: Coin is 4, the fifth entry.
    static const char* const names[kPoolTypeCount] = {
        "emeny",  "yunshi",         "smallYunshi", "caijiZhangai", "Coin",         "HurtEffect",
        "flashEnemy", "Star",       "RotateBatteryEnemy", "Patch1", "Patch2",      "Patch3",
        "Patch4", "SignalPoint",    "BlackGroupItem", "newYunshi", "RayLineEnemy", "SanDanEnemy",
        "Bullet", "Emeny2",         "HPdropObject", "HelpEnemy",  "HelpBoss",     "StarBack"};
    const int i = static_cast<int>(t);
    return i >= 0 && i < kPoolTypeCount ? names[i] : "?";
}
