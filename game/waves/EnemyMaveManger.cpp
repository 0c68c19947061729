/*
 * Runs a sector from the choice of its wave to the opening of the warp device. startMave makes a
 * wave current and either lays out a collection wave or fills the field with enemies and
 * meteorites; from then on run events drive the counters. A destroyed enemy first goes through
 * addKillEnemyNum, which may meet the goal, and then through reduceNowEnemyNum, which may refill
 * the field. Spawning takes its points from drawPlaces and, in normal waves, its kinds from
 * drawKind. awake has to run before the first wave, because it reads the enemy and meteorite point
 * groups.
 */
#include "game/waves/EnemyMaveManger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "game/enemies/FSM.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/PoolKinds.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/profile/GameData.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/MapManger.h"
#include "game/flow/RandomUtils.h"

using sd::Entity;
using sd::Log;
using sd::Vec3;

EnemyMaveManger* EnemyMaveManger::instance = nullptr;

namespace {
constexpr float kBuchongDelay = 8.0f;     // seconds after a wave's start
constexpr int kBuchongMaxKills = 3;       // the supplement comes only with this many kills or fewer
constexpr float kStopClearDelay = 35.0f;  // seconds after a goal
constexpr float kYunshiLoopInterval = 4.0f;  // seconds between meteorite checks
constexpr int kRefillBatch = 6;              // missing enemies that start a refill
// Each pair shares one guard point and counts as one in nowEnemyNum.
constexpr int kGuardPairs = 3;

std::vector<Entity*> group(Entity* parent) {
    return parent ? parent->descendants(true) : std::vector<Entity*>{};
}
}  // namespace

void EnemyMaveManger::awake() {
    instance = this;
    // After the combo has counted it (RunListener order), a destroyed enemy is a kill and
    // leaves a gap in the wave; ten quiet seconds replace the wave.
    killSub_ = RunState::events().subscribe<EnemyDestroyed>(RunListener::WaveDirector,
                                                           [this](const EnemyDestroyed&) {
                                                               // The kill is counted before the gap: if it meets
                                                               // the goal, isfinish is already set when the gap is
                                                               // handled, and flushMave places no refill.
                                                               addKillEnemyNum(1);
                                                               reduceNowEnemyNum(1);
                                                           });
    // An enemy that leaves without being destroyed opens a gap but earns no kill.
    goneSub_ = RunState::events().subscribe<EnemyGone>(RunListener::WaveDirector,
                                                      [this](const EnemyGone&) { reduceNowEnemyNum(1); });
    idleSub_ = RunState::events().subscribe<FightIdle>(RunListener::WaveDirector,
                                                      [this](const FightIdle&) { ClearAndFlushMave(); });
    rockSub_ = RunState::events().subscribe<YunshiGone>(RunListener::WaveDirector,
                                                       [this](const YunshiGone&) { reduceNowYunshiNum(1); });
    createEnemyPoints = group(createEnemyPoint);
    createEnemyNearPoints = group(createEnemyNearPoint);
    createInitEnemyPoints = group(createInitEnemyPoint);
    createYunShiPoints = group(createYunShiPoint);
}

void EnemyMaveManger::onDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- choosing and starting a wave

MaveType EnemyMaveManger::getNowMaveType(int lv) {
    // More than a lookup: past the table's end each call derives a further wave from the current
    // one and replaces it. A negative level takes that path too.
    if (lv >= 0 && lv < static_cast<int>(maveinfoList.size()))
        maveinfo = maveinfoList[static_cast<size_t>(lv)];
    else
        StartInfinite();
    return maveinfo.maveType;
}

void EnemyMaveManger::StartInfinite() {
    Log::write("开启无限波次");
    // Built apart from maveinfo because its values are read from the current wave, and so that the
    // kind list starts empty instead of growing with each derived wave. A wave with goal 10 and 14
    // enemies is followed by 12 and 15, then by 14 and 15.
    Maveinfo next;
    next.maveLV = maveinfo.maveLV + 1;
    next.needkillEnemyNum = maveinfo.needkillEnemyNum + 2;
    next.maxEnemyNum = maveinfo.maxEnemyNum >= 15 ? 15 : maveinfo.maxEnemyNum + 1;
    next.maxYunshiNum = maveinfo.maxYunshiNum;
    next.maveType = MaveType::Normal;
    for (PoolType t : {PoolType::emeny, PoolType::flashEnemy, PoolType::RotateBatteryEnemy,
                       PoolType::RayLineEnemy})
        next.maveEnemyinfos.emplace_back(t, 0.3f);
    maveinfo = next;
}

int EnemyMaveManger::AddMaveLV() {
    Log::write("增强等级");
    return ++nowMaveLV;
}

void EnemyMaveManger::startMave(int lv) {
    startedMave = lv;
    Log::write("进入特殊关卡1111", nowMaveLV);
    // The wave is chosen by nowMaveLV; the argument lv only goes into startedMave and the
    // SectorStarted event.
    getNowMaveType(nowMaveLV);
    // The tether is cleared, the HUD shows the goal (and a new background every third
    // sector), the tips close, the robot marks a collection sector.
    RunState::events().publish(
        SectorStarted{lv, maveinfo.maveType == MaveType::Special, maveinfo.needkillEnemyNum});
    isfinish = false;
    // Raised only after the lookup: with nowMaveLV at 0, entry 0 is played and the SectorCleared
    // of this sector carries 1.
    AddMaveLV();
    if (maveinfo.maveType == MaveType::Special) {
        Log::write("进入特殊关卡");
        bossScane();
        // A collection wave gets no initial fill, no supplement and no new meteorite loop.
        return;
    }
    initMave();
    initYunshiMave();
    // Loops of earlier normal waves keep running until a collection wave stops them all.
    if (sd::RoutineHandle h = startRoutine(createRandomYunshiWhile())) yunshiLoops_.push_back(h);
}

// ---------------------------------------------------------------- spawning

PoolType EnemyMaveManger::drawKind() const {
    const auto& kinds = maveinfo.maveEnemyinfos;
    try {
        return RandomUtils::EnemyProbabilityRandom(kinds);
    } catch (const ProbabilityError& e) {
        // Negative weights count as zero, here and in the running sum below. With weights 0.2 and
        // 0.3 the sum is 0.5; a random value of 0.6 gives a draw of 0.3, which passes 0.2 but not
        // 0.5, so the second kind is chosen.
        float sum = 0.0f;
        for (const auto& k : kinds) sum += std::max(0.0f, k.createProbability);
        Log::write("敌人类型抽取失败：", e.what(), "（波次", maveinfo.maveLV, "，权重和", sum,
                   "），按权重比例重新抽取");
        if (sum <= 0.0f) return PoolType::emeny;
        const float draw = sd::Random::value01() * sum;
        float acc = 0.0f;
        for (const auto& k : kinds) {
            acc += std::max(0.0f, k.createProbability);
            // The strict comparison keeps a kind of weight 0 from being picked, even at the head
            // of the list with a draw of 0.
            if (acc > draw) return k.poolType;
        }
        // Reached when no running sum exceeded the draw, as when the draw equals the whole sum;
        // the last kind with a positive weight then takes it.
        for (auto it = kinds.rbegin(); it != kinds.rend(); ++it)
            if (it->createProbability > 0.0f) return it->poolType;
        return PoolType::emeny;
    }
}

Entity* EnemyMaveManger::place(PoolType kind, Vec3 at) {
    return PoolManger::Release(kind, at);
}

void EnemyMaveManger::fillUp(const std::vector<Vec3>& places, bool logKinds) {
    size_t next = 0;
    // Stops at whichever runs out first, the free slots or the places: with 7 of 10 enemies and
    // five places, three are used.
    while (nowEnemyNum < maveinfo.maxEnemyNum && next < places.size()) {
        const PoolType kind = drawKind();
        if (logKinds) Log::write("生成敌人的类型：：：", poolTypeName(kind));
        place(kind, places[next++]);
        ++nowEnemyNum;
    }
}

void EnemyMaveManger::initMave() {
    // Scheduled by name now, but whether it places anything is decided when it fires, from the
    // kills made by then.
    invoke("initMaveBuchong", kBuchongDelay, [this] { initMaveBuchong(); });
    const int need = maveinfo.maxEnemyNum - nowEnemyNum;
    fillUp(drawPlaces(createInitEnemyPoints, 12, maveinfo.maxEnemyNum + 1, need), true);
}

void EnemyMaveManger::initMaveBuchong() {
    // A fourth kill within the delay cancels the supplement.
    if (killEnemyNum > kBuchongMaxKills) return;
    // One draw serves the whole supplement, so its enemies are all of the same kind. They come on
    // top of maxEnemyNum, as nowEnemyNum is not raised for them.
    const PoolType kind = drawKind();
    for (const Vec3& at : drawPlaces(createEnemyPoints, 10, 3, 3)) place(kind, at);
}

void EnemyMaveManger::initYunshiMave() {
    const int need = maveinfo.maxYunshiNum - nowYunshiNum;
    const auto places = drawPlaces(createYunShiPoints, 6, maveinfo.maxYunshiNum, need);
    // Meteorites still in the field count towards the maximum: with 1 present and a maximum of 4,
    // three are added.
    for (size_t i = 0; nowYunshiNum < maveinfo.maxYunshiNum && i < places.size(); ++i) {
        PoolManger::Release(PoolType::newYunshi, places[i]);
        ++nowYunshiNum;
    }
}

void EnemyMaveManger::createRandomYunshi(int num) {
    for (const Vec3& at : drawPlaces(createYunShiPoints, 5, num, num))
        PoolManger::Release(PoolType::newYunshi, at);
}

sd::Routine EnemyMaveManger::createRandomYunshiWhile() {
    // Never ends by itself; stopYunshiLoops ends it through the handle kept by startMave. It reads
    // maveinfo afresh on each pass, so a loop from an earlier wave follows the current wave's
    // maximum.
    for (;;) {
        Log::write("陨石bug：当前的陨石", nowYunshiNum, "最大的陨石", maveinfo.maxYunshiNum);
        if (nowYunshiNum < maveinfo.maxYunshiNum && !createYunShiPoints.empty()) {
            const int top = std::min(5, static_cast<int>(createYunShiPoints.size()));
            const int i = RandomUtils::random(0, top);
            PoolManger::Release(PoolType::newYunshi,
                                createYunShiPoints[static_cast<size_t>(i)]->position());
            // Set to full rather than raised by one: when several loops are running, the first to
            // see a gap closes it and the others place nothing until the count falls below the
            // maximum again.
            nowYunshiNum = maveinfo.maxYunshiNum;
            Log::write("陨石bug  生成：", nowYunshiNum);
        }
        co_await sd::seconds(kYunshiLoopInterval);
    }
}

void EnemyMaveManger::stopYunshiLoops() {
    for (sd::RoutineHandle h : yunshiLoops_) stopRoutine(h);
    yunshiLoops_.clear();
}

// ---------------------------------------------------------------- kills and refills

void EnemyMaveManger::addKillEnemyNum(int i) {
    // Until isEndHelp is set, kills change no counter and cannot meet a goal.
    if (!GameData::Instance().isEndHelp) return;
    // Tested before the count rises: the tenth kill of ten meets the goal.
    if (killEnemyNum >= maveinfo.needkillEnemyNum - 1 && !isfinish) {
        invoke("StopClearAndFlush", kStopClearDelay, [this] { StopClearAndFlush(); });
        // Latches the goal, so later kills in the sector neither schedule the timer again nor open
        // the device twice.
        isfinish = true;
        sectorCleared();
    }
    // killEnemyNum is measured against the sector's goal, while zongKillEnemyNum keeps adding up
    // and is not reset by startMave.
    killEnemyNum += i;
    zongKillEnemyNum += i;
    publishKills();
}

void EnemyMaveManger::sectorCleared() {
    EntityConstant* refs = EntityConstant::instance;
    // Without an EntityConstant the news still goes out with a null device, and openJumpSystem
    // then returns early.
    RunState::events().publish(SectorCleared{nowMaveLV, refs ? refs->jumpSystem : nullptr});
    openJumpSystem();
}

void EnemyMaveManger::publishKills() {
    RunState::events().publish(KillsCounted{killEnemyNum, maveinfo.needkillEnemyNum, zongKillEnemyNum});
}

void EnemyMaveManger::reduceNowEnemyNum(int i) {
    // In a collection wave nowEnemyNum stays as bossScane left it; the guards still to beat are
    // counted by EnemyManger's leaveEmeny.
    if (maveinfo.maveType == MaveType::Special) return;
    Log::write("减少敌人数量：", i);
    nowEnemyNum -= i;
    Log::write("减少后的敌人数量：", nowEnemyNum);
    if (GameData::Instance().isEndHelp) flushMave();
}

void EnemyMaveManger::flushMave() {
    Log::write("当前存在的敌人", nowEnemyNum);
    Log::write("当前存在的敌人222", maveinfo.maxEnemyNum);
    const int missing = maveinfo.maxEnemyNum - nowEnemyNum;
    // Refills come in batches: with a maximum of 10, five enemies left means waiting, and four
    // left means six new ones. After the goal nothing is refilled.
    if (missing < kRefillBatch || isfinish || nowEnemyNum >= maveinfo.maxEnemyNum) return;
    fillUp(drawPlaces(createEnemyPoints, 10, 8, missing), false);
}

void EnemyMaveManger::ClearAndFlushMave() {
    Log::write("清空并刷新波次");
    // Clearing comes first because it zeroes nowEnemyNum, which makes the number needed below the
    // full maxEnemyNum. The kill counters keep their values.
    clearAllMave();
    fillUp(drawPlaces(createEnemyPoints, 10, 8, maveinfo.maxEnemyNum - nowEnemyNum), false);
}

void EnemyMaveManger::StopClearAndFlush() {
    if (PlayerManger::instance) PlayerManger::instance->isStopEmenyTimer = true;
}

void EnemyMaveManger::clearWaveKinds() {
    // Every kind declared as going with the wave (PoolKinds): the enemies of the sectors and
    // their bullets. Left behind, they would fight on into the next sector.
    for (const PoolKind& k : PoolKinds::all())
        if (k.clearedWithWave) PoolManger::ClearAll(k.type);
}

void EnemyMaveManger::clearAllMave() {
    clearWaveKinds();
    nowEnemyNum = 0;
}

void EnemyMaveManger::clearXingQuAllMave() {
    clearWaveKinds();
    nowEnemyNum = 0;
    // Puts the count one past the goal, so a goal of 10 is reported as 11. zongKillEnemyNum is
    // left alone, so the run's total gains nothing from the cleared enemies.
    killEnemyNum = maveinfo.needkillEnemyNum + 1;
    isfinish = true;
    sectorCleared();
    publishKills();
}

void EnemyMaveManger::reduceNowYunshiNum(int i) {
    // The guard keeps a count of 0 from going negative when a rock is reported gone.
    if (nowYunshiNum > 0) nowYunshiNum -= i;
}

// ---------------------------------------------------------------- collection wave

void EnemyMaveManger::bossScane() {
    Log::write("弹窗测试1111111111");
    // Loops left from normal waves would otherwise go on placing meteorites around the signal
    // point.
    stopYunshiLoops();
    Entity* signal = nullptr;
    if (MapManger* map = MapManger::instance) {
        // The map has to be cleared first: createSignalMap bakes the path graph again, and patches
        // still standing would block it.
        map->clearMap();
        signal = map->createSignalMap();
    }
    Entity* guardRoot = signal ? signal->findChild(kGuardPoints) : nullptr;
    const std::vector<Entity*> guards = group(guardRoot);
    if (EnemyManger::instance) EnemyManger::instance->leaveEmeny = 6;
    const std::vector<Vec3> at = drawPlaces(guards, 6, 4, 4);
    size_t next = 0;
    // Starting from nowEnemyNum 0, the first three places each get a heightened standard enemy and
    // a plain flash enemy. A count left over from before would reduce the number of pairs.
    while (nowEnemyNum < kGuardPairs && next < at.size()) {
        if (Entity* e = place(PoolType::emeny, at[next]))
            if (auto* fsm = e->getComponent<FSM>()) fsm->heighten();
        place(PoolType::flashEnemy, at[next]);
        ++nowEnemyNum;
        ++next;
    }
    // The place after the last pair, if there is one, gets a single standard enemy that is neither
    // heightened nor counted.
    if (next < at.size()) place(PoolType::emeny, at[next]);
    Log::write("弹窗测试");
    // Sent once the guards stand; the signal may be null, and the number left is 0 without an
    // EnemyManger.
    RunState::events().publish(
        SignalGuarded{signal, EnemyManger::instance ? EnemyManger::instance->leaveEmeny : 0});
}

// ---------------------------------------------------------------- warp device

void EnemyMaveManger::openJumpSystem() {
    // Read again at each opening, unlike the spawn groups, which are read once in awake.
    jumpSystemPoints = group(jumpSystemPoint);
    EntityConstant* refs = EntityConstant::instance;
    Entity* jump = refs ? refs->jumpSystem : nullptr;
    if (!jump) return;
    jump->setActive(true);
    // Without any points the device opens where it already stands; otherwise only the first two
    // entries of the group are candidates.
    if (!jumpSystemPoints.empty()) {
        const int top = std::min(2, static_cast<int>(jumpSystemPoints.size()));
        jump->setPosition(
            jumpSystemPoints[static_cast<size_t>(RandomUtils::random(0, top))]->position());
    }
    RunState::events().publish(WaypointSet{jump});
}

void EnemyMaveManger::openHelpJumpSystem() {
    EntityConstant* refs = EntityConstant::instance;
    Entity* jump = refs ? refs->jumpSystem : nullptr;
    if (!jump) return;
    jump->setActive(true);
    // refs cannot be null here, since a null refs leaves jump null and returns above. Without a
    // tutorial point the device stays where it is.
    if (refs->jumpSystemHelpPoint) jump->setPosition(refs->jumpSystemHelpPoint->position());
    RunState::events().publish(WaypointSet{jump});
}
