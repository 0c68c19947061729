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
    /// After 10 s without a hit either way: the wave is cleared and refilled.
    void ClearAndFlushMave();

    int nowMaveLV = 0;
    Maveinfo maveinfo;
    std::vector<Maveinfo> maveinfoList;
    int nowEnemyNum = 0;
    int killEnemyNum = 0;
    bool isStopFlushMave = false;
    int startedMave = -1;
};
