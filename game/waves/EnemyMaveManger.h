#pragma once
// The wave director. Each star sector is one wave of the wave table (maveinfoList), or past
// its end a wave derived from the previous one (infinite mode). A normal wave places its
// enemies on the initial spawn points and its meteorites on the meteorite points, tops the
// enemies up in batches as they die, replaces meteorites one at a time, counts kills and,
// when the goal is met, places the warp device. A collection wave replaces the sector map by
// a signal point guarded by heightened enemies. One per game scene, published in `instance`
// at creation; the run controller calls getNowMaveType and then startMave for each sector.
//
// Spawn point groups are read as arrays whose index 0 is the group's parent Entity, followed
// by its descendants depth-first; the distinct draws never use index 0.
//
// Two rules of our own:
// - A kind draw whose weights add up to less than the draw ("Invalid probabilities") is made
//   again within the weights' sum, so the kinds keep their ratios; a wave without any
//   positive weight places the standard enemy. The spawn goes on either way (see drawKind).
// - A wave asking for more spawns than a group has distinct points uses every point once and
//   then goes round the points again, each new round 1.5 units further out on a turning ring,
//   so a big infinite wave keeps its full size without stacking enemies (see drawPlaces).
#include <string>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/PoolType.h"
#include "game/flow/RunEventChannel.h"
#include "game/waves/MaveType.h"
#include "game/waves/Maveinfo.h"
#include "game/waves/SpawnPlaces.h"

class EnemyMaveManger : public sd::Behaviour {
public:
    static EnemyMaveManger* instance;
    void awake() override;
    void onDestroy() override;

    // --- sectors
    /// Makes entry `lv` of the table (or a derived wave past its end) current; its type.
    MaveType getNowMaveType(int lv);
    /// Starts the current sector's wave (the caller has zeroed nowEnemyNum and killEnemyNum).
    void startMave(int lv);
    int AddMaveLV();
    void setMaveLV(int num) { nowMaveLV = num; }
    /// Derives the next wave from the current one (infinite mode).
    void StartInfinite();

    // --- kills and refills
    void addKillEnemyNum(int i);
    void reduceNowEnemyNum(int i);
    /// Fills the wave up again once six or more of its enemies are missing.
    void flushMave();
    /// After 10 s without a hit: the whole wave is replaced on new points.
    void ClearAndFlushMave();
    /// 35 s after a goal: the ship's idle timer stops.
    void StopClearAndFlush();
    /// Puts every wave enemy and enemy bullet away.
    void clearAllMave();
    /// A sector-clearing buff: the sector is won at once, without kills or drops.
    void clearXingQuAllMave();
    void reduceNowYunshiNum(int i);

    // --- the warp device
    void openJumpSystem();
    void openHelpJumpSystem();

    // --- spawning steps of a wave
    void initMave();
    void initMaveBuchong();
    void initYunshiMave();
    void bossScane();
    /// Places `num` uncounted meteorites on distinct meteorite points.
    void createRandomYunshi(int num);

    int nowMaveLV = 0;
    Maveinfo maveinfo;
    std::vector<Maveinfo> maveinfoList;
    sd::Entity* jumpSystem = nullptr;
    int nowEnemyNum = 0;
    int nowYunshiNum = 0;
    int killEnemyNum = 0;
    int zongKillEnemyNum = 0;
    sd::Entity* createEnemyPoint = nullptr;
    std::vector<sd::Entity*> createEnemyPoints;
    sd::Entity* createEnemyNearPoint = nullptr;
    std::vector<sd::Entity*> createEnemyNearPoints;
    sd::Entity* createInitEnemyPoint = nullptr;
    std::vector<sd::Entity*> createInitEnemyPoints;
    sd::Entity* createYunShiPoint = nullptr;
    std::vector<sd::Entity*> createYunShiPoints;
    sd::Entity* jumpSystemPoint = nullptr;
    std::vector<sd::Entity*> jumpSystemPoints;
    bool isStopFlushMave = false;
    bool isfinish = false;
    /// The `lv` of the last startMave call (-1 before the first).
    int startedMave = -1;

    /// Name of the guard point group under the signal point.
    static constexpr const char* kGuardPoints = "守卫敌人的点位";
    /// How far out each further round of a reused spawn point goes (world units).
    static constexpr float kReuseRing = SpawnPlaces::kReuseRing;

    /// Where `useCount` spawns go on a point group (SpawnPlaces::draw).
    static std::vector<sd::Vec3> drawPlaces(const std::vector<sd::Entity*>& points, int rangeMax,
                                            int drawCount, int useCount) {
        return SpawnPlaces::draw(points, rangeMax, drawCount, useCount);
    }
    /// A kind from the wave's weights (see the rules above).
    PoolType drawKind() const;

private:
    sd::Routine createRandomYunshiWhile();
    /// Releases one Entity of a kind at a place (the callers count it).
    sd::Entity* place(PoolType kind, sd::Vec3 at);
    /// Places enemies of drawn kinds on `places` until nowEnemyNum reaches maxEnemyNum.
    void fillUp(const std::vector<sd::Vec3>& places, bool logKinds);
    void stopYunshiLoops();
    /// Sends back every object of the kinds that go with a wave.
    void clearWaveKinds();

    /// The goal is met: the news, then the warp device.
    void sectorCleared();
    void publishKills();

    std::vector<sd::RoutineHandle> yunshiLoops_;
    RunEventChannel::Subscription killSub_, goneSub_, idleSub_, rockSub_;
};
