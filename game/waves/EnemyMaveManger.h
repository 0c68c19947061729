#pragma once
// The wave director: the wave table, the current sector's wave, spawns, refills, kills and
// the sector's goal. This first version carries the state and operations the run flow uses;
// the waves themselves come with the wave director.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/waves/MaveType.h"
#include "game/waves/Maveinfo.h"

class EnemyMaveManger : public sd::Behaviour {
public:
    static EnemyMaveManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Makes entry `lv` of the table the current wave and returns its type.
    MaveType getNowMaveType(int lv);
    void startMave(int lv);
    void clearAllMave();
    void openHelpJumpSystem();
    /// The sector-clearing buffs: every enemy and enemy bullet of the sector is put away and
    /// the goal counts as met (killEnemyNum = needkillEnemyNum + 1). This first version does
    /// the clearing and the counters; the robot's line and the warp come with the director.
    void clearXingQuAllMave();
    /// After 10 s without a hit either way: the wave is cleared and refilled.
    void ClearAndFlushMave();

    int nowMaveLV = 0;
    Maveinfo maveinfo;
    std::vector<Maveinfo> maveinfoList;
    int nowEnemyNum = 0;
    int killEnemyNum = 0;
    bool isStopFlushMave = false;
    bool isfinish = false;
    int startedMave = -1;
};
