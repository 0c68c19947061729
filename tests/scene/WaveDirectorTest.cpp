// The wave director in the real game scene: goals, refills, backdrops, infinite mode, the
// supplement, sector-clearing, the collection wave, and our two rules for kind draws and big
// waves.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/PoolManger.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/hud/BackGroundView.h"
#include "game/narrative/AiRobot.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "game/waves/MapManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

// The defaults describe a plain wave: one kind at weight 1, so tests can count the wave by looking
// at active emeny objects alone, and three meteorites. The kinds are taken by value, so a caller's
// list is copied and then moved into the result.
Maveinfo wave(int lv, int need, int max,
              std::vector<MaveEnemyInfo> kinds = {{PoolType::emeny, 1.0f}},
              MaveType type = MaveType::Normal, int rocks = 3) {
    Maveinfo m;
    m.maveLV = lv;
    m.needkillEnemyNum = need;
    m.maxEnemyNum = max;
    m.maxYunshiNum = rocks;
    m.maveEnemyinfos = std::move(kinds);
    m.maveType = type;
    return m;
}

// Fixture that drives the director directly: startSector puts the counters in a known state before
// a wave starts, and kill sends damage through the enemy's own state machine, so the death
// bookkeeping runs as part of the test. The helpers go through singletons, so the tests call
// startRun first.
class WaveDirectorTest : public EnemySceneTest {
protected:
    EnemyMaveManger& waves() { return *EnemyMaveManger::instance; }
    /// Starts entry `index` of a table as the run flow does (type first, then the wave).
    void startSector(std::vector<Maveinfo> table, int index) {
        // Clearing comes first because one test may start several sectors in the same run. The
        // supplement test's second case expects exactly 4 active enemies, which leftovers from its
        // first case would spoil.
        waves().clearAllMave();
        waves().maveinfoList = std::move(table);
        // The index counts from 0 while the maveLV values in these tables count from 1, so index 0
        // starts the entry built with wave(1, ...).
        waves().nowMaveLV = index;
        waves().nowEnemyNum = 0;
        waves().killEnemyNum = 0;
        waves().getNowMaveType(index);
        waves().startMave(index);
    }
    void kill(Entity& e) {
        auto& f = fsm(e);
        // The qualified name picks the attribute declared in the base class, even if FSM has a
        // member of the same name. 99 damage is far above the 8 HP that heightened enemies have in
        // the collection test, so one call is enough.
        f.ReduceHP(nullptr, f.FSMabstract::attribute, 99);
    }
};

TEST_F(WaveDirectorTest, TheGoalIsMetOnTheTenthKillOfTenAndLaterKillsStillCount) {
    startRun();
    EnemyMaveManger& w = waves();
    // Only the wave description is replaced and no sector is started, so the kill count moves
    // through the addKillEnemyNum calls below alone. The goal of 10 is larger than the 6 enemies
    // allowed at once, which keeps the two numbers apart.
    w.maveinfo = wave(1, 10, 6);
    w.killEnemyNum = 0;
    w.isfinish = false;
    Entity* jump = EntityConstant::instance->jumpSystem;
    for (int i = 1; i <= 9; ++i) w.addKillEnemyNum(1);
    EXPECT_FALSE(w.isfinish);
    EXPECT_FALSE(jump->activeSelf());
    w.addKillEnemyNum(1);
    EXPECT_TRUE(w.isfinish);
    EXPECT_TRUE(jump->activeSelf());
    EXPECT_EQ(UIManger::instance->targetNav.get(), jump);
    ASSERT_FALSE(AiRobot::instance->lastChat.empty());
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "危机解除");
    // Emptied so that the check after the eleventh kill can tell a repeated announcement from the
    // first one.
    AiRobot::instance->lastChat.clear();
    // The warp stands on one of the first two warp places (the group's parent or its child).
    const auto places = w.jumpSystemPoint->descendants(true);
    EXPECT_TRUE(Vec3::distance(jump->position(), places[0]->position()) < 1e-3f ||
                Vec3::distance(jump->position(), places[1]->position()) < 1e-3f);
    w.addKillEnemyNum(1);
    EXPECT_EQ(w.killEnemyNum, 11);
    EXPECT_EQ(UIManger::instance->killNumText->text(), "11");
    EXPECT_TRUE(AiRobot::instance->lastChat.empty());  // announced once
    // 35 s after the goal the ship's idle timer is stopped.
    EXPECT_FALSE(PlayerManger::instance->isStopEmenyTimer);
    seconds(35.1f);
    EXPECT_TRUE(PlayerManger::instance->isStopEmenyTimer);
}

TEST_F(WaveDirectorTest, FiveDeathsRefillNothingAndTheSixthRefillsSix) {
    startRun();
    startSector({wave(1, 40, 10)}, 0);
    // Takes this scheduled call off by name, so that it cannot add enemies to the exact counts
    // below. The string has to match the name it was scheduled under.
    waves().cancelInvoke("initMaveBuchong");
    // The list is taken once and indexed across both rounds of kills: entries 0 to 4 die first,
    // then entry 5. Fetching it again in between would shift the indices.
    auto alive = activeOf(PoolType::emeny);
    ASSERT_EQ(alive.size(), 10u);
    EXPECT_EQ(waves().nowEnemyNum, 10);
    hold(true);  // everyone stays on their spawn point
    for (int i = 0; i < 5; ++i) kill(*alive[static_cast<size_t>(i)]);
    seconds(1.1f);
    EXPECT_EQ(waves().nowEnemyNum, 5);
    EXPECT_EQ(activeOf(PoolType::emeny).size(), 5u);
    // Five deaths left 5 of 10 and nothing came. The sixth leaves 4, and the refill of 6 brings
    // the count back to 10.
    kill(*alive[5]);
    seconds(1.1f);
    EXPECT_EQ(waves().nowEnemyNum, 10);
    EXPECT_EQ(activeOf(PoolType::emeny).size(), 10u);
    // The refill comes in on refill points 1 to 9, never on the group's parent.
    const auto refill = waves().createEnemyPoint->descendants(true);
    // The four survivors are held on their first spawn points, so only the six newcomers should
    // match a refill point. The inner loop starts at 1 to leave out the parent at index 0.
    int onRefillPoints = 0;
    for (Entity* e : activeOf(PoolType::emeny))
        for (size_t i = 1; i < refill.size(); ++i)
            if (Vec3::distance(e->position(), refill[i]->position()) < 1e-3f) ++onRefillPoints;
    EXPECT_EQ(onRefillPoints, 6);
}

TEST_F(WaveDirectorTest, TheBackdropChangesOnSectorsZeroThreeSix) {
    startRun();
    // The table has a single entry, so levels 1 to 6 run past its end. The backdrop has to follow
    // the level number and not the table.
    waves().maveinfoList = {wave(1, 5, 2)};
    for (int lv = 0; lv <= 6; ++lv) {
        waves().clearAllMave();
        // Read after the clearing, so that only changes made by startMave are counted.
        const int before = UIManger::instance->backGroundView->changes;
        waves().startMave(lv);
        EXPECT_EQ(UIManger::instance->backGroundView->changes - before, lv % 3 == 0 ? 1 : 0)
            << "lv " << lv;
    }
}

TEST_F(WaveDirectorTest, PastAFiveWaveTableSectorSixDerivesTwice) {
    startRun();
    std::vector<Maveinfo> table;
    // The last entry, i = 5, has a goal of 18 and at most 10 enemies. These are the base numbers
    // of the sums checked below.
    for (int i = 1; i <= 5; ++i) table.push_back(wave(i, 8 + 2 * i, 5 + i));
    startSector(table, 4);  // the fifth sector: the table's last wave
    sd::LogCapture log;
    waves().getNowMaveType(5);  // the run flow asks for the type, then starts the wave
    waves().startMave(5);
    EXPECT_EQ(log.count("开启无限波次"), 2);
    const Maveinfo& m = waves().maveinfo;
    // Both calls past the table derive a wave, and each step adds 1 to the level, 2 to the goal
    // and 1 to the enemy limit. Two steps from 5, 18 and 10 give 7, 22 and 12.
    EXPECT_EQ(m.maveLV, 5 + 2);
    EXPECT_EQ(m.needkillEnemyNum, 18 + 4);
    EXPECT_EQ(m.maxEnemyNum, 10 + 2);
    EXPECT_EQ(m.maxYunshiNum, 3);
    EXPECT_EQ(m.maveType, MaveType::Normal);
    EXPECT_EQ(waves().nowMaveLV, 6);
    // Infinite waves cap at 15 enemies.
    for (int i = 0; i < 6; ++i) waves().StartInfinite();
    EXPECT_EQ(waves().maveinfo.maxEnemyNum, 15);
}

TEST_F(WaveDirectorTest, InfiniteWavesDrawThreeKindsAtThreeTenthsAndTheLaserWithTheRest) {
    startRun();
    waves().StartInfinite();
    const auto& kinds = waves().maveinfo.maveEnemyinfos;
    ASSERT_EQ(kinds.size(), 4u);
    std::map<PoolType, int> counts;
    const int draws = 6000;
    // With 6000 draws, a share of 0.3 has a standard deviation of about 0.006, so the tolerance of
    // 0.03 leaves about five deviations and chance failures are very rare.
    for (int i = 0; i < draws; ++i) ++counts[waves().drawKind()];
    EXPECT_NEAR(counts[PoolType::emeny] / float(draws), 0.3f, 0.03f);
    EXPECT_NEAR(counts[PoolType::flashEnemy] / float(draws), 0.3f, 0.03f);
    EXPECT_NEAR(counts[PoolType::RotateBatteryEnemy] / float(draws), 0.3f, 0.03f);
    EXPECT_NEAR(counts[PoolType::RayLineEnemy] / float(draws), 0.1f, 0.03f);
}

TEST_F(WaveDirectorTest, TheSupplementComesOnlyWithThreeKillsOrFewerInEightSeconds) {
    startRun();
    struct Case {
        int kills;
        size_t extra;
    } cases[] = {{3, 3}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kills);
        startSector({wave(1, 40, 4)}, 0);
        hold(true);  // keep the wave where it is
        // Set by hand after the start, which zeroes it. No enemy really dies, so all 4 stay active
        // and any growth comes from the supplement.
        waves().killEnemyNum = c.kills;
        // 7.9 s and then 0.2 s more bracket the eight-second mark: nothing may arrive before it,
        // and the extra enemies must be there just after it.
        seconds(7.9f);
        EXPECT_EQ(activeOf(PoolType::emeny).size(), 4u);
        seconds(0.2f);
        EXPECT_EQ(activeOf(PoolType::emeny).size(), 4u + c.extra);
        EXPECT_EQ(waves().nowEnemyNum, 4) << "the supplement is not counted";
        hold(false);
    }
}

TEST_F(WaveDirectorTest, ASectorClearingCallWinsTheSectorWithoutKills) {
    startRun();
    startSector({wave(1, 12, 8)}, 0);
    // A non-zero run total, so that the check below can show the clearing leaves it alone while
    // the sector's own count goes to 13, one past the goal of 12.
    waves().zongKillEnemyNum = 5;
    waves().clearXingQuAllMave();
    EXPECT_TRUE(activeOf(PoolType::emeny).empty());
    EXPECT_EQ(waves().nowEnemyNum, 0);
    EXPECT_EQ(waves().killEnemyNum, 13);
    EXPECT_EQ(UIManger::instance->killNumText->text(), "13");
    EXPECT_EQ(waves().zongKillEnemyNum, 5);
    EXPECT_TRUE(waves().isfinish);
    EXPECT_TRUE(EntityConstant::instance->jumpSystem->activeSelf());
}

TEST_F(WaveDirectorTest, TheCollectionWaveGuardsTheSignalWithHeightenedPairs) {
    startRun();
    MapManger& map = *MapManger::instance;
    const int backStars = static_cast<int>(activeOf(PoolType::StarBack).size());
    ASSERT_EQ(backStars, 5);
    sd::LogCapture log;
    // Index 1 selects the second entry, the Special one, which asks for no meteorites. The first
    // entry only fills the place before it.
    startSector({wave(1, 7, 7), wave(2, 7, 7, {{PoolType::emeny, 1.0f}}, MaveType::Special, 0)}, 1);
    EXPECT_TRUE(log.contains("进入特殊关卡"));
    // Three guard pairs make the 6 enemies left to kill. The fourth gunner found below is not
    // heightened, and nowEnemyNum stands at 3, so the two counters measure different things here.
    EXPECT_EQ(EnemyManger::instance->leaveEmeny, 6);
    EXPECT_EQ(waves().nowEnemyNum, 3);

    auto gunners = activeOf(PoolType::emeny);
    auto flashes = activeOf(PoolType::flashEnemy);
    ASSERT_EQ(gunners.size(), 4u);
    ASSERT_EQ(flashes.size(), 3u);
    int heightened = 0;
    for (Entity* g : gunners) {
        if (!fsm(*g).isHeight) continue;
        ++heightened;
        EXPECT_EQ(attr(*g).HP, 8);
        bool paired = false;
        for (Entity* f : flashes)
            paired = paired || Vec3::distance(f->position(), g->position()) < 1e-3f;
        EXPECT_TRUE(paired) << "a flash enemy on the same guard point";
    }
    EXPECT_EQ(heightened, 3);

    // The map gave way to the signal point; background stars stay.
    EXPECT_TRUE(activeOf(PoolType::Star).empty());
    for (PoolType p : {PoolType::Patch1, PoolType::Patch2, PoolType::Patch3, PoolType::Patch4})
        EXPECT_TRUE(activeOf(p).empty());
    EXPECT_EQ(static_cast<int>(activeOf(PoolType::StarBack).size()), backStars);
    auto signal = activeOf(PoolType::SignalPoint);
    ASSERT_EQ(signal.size(), 1u);
    EXPECT_EQ(UIManger::instance->targetNav.get(), signal[0]);
    (void)map;
    EXPECT_EQ(TipDialog::instance->lastText, "剩余敌人：6");
    ASSERT_GE(AiRobot::instance->lastChat.size(), 2u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "请尽快消灭敌人");
    EXPECT_EQ(AiRobot::instance->lastChat[1].str, "收集信号源");

    // Deaths neither lower the count nor refill; kills still count.
    hold(true);
    // All four gunners die, the plain one included, so the number left falls from 6 to 2 and the
    // kill count rises to 4. The wait that follows is the same 1.1 s in which a normal sector
    // refills.
    for (Entity* g : gunners) kill(*g);
    seconds(1.1f);
    EXPECT_EQ(waves().nowEnemyNum, 3);
    EXPECT_EQ(waves().killEnemyNum, 4);
    EXPECT_TRUE(activeOf(PoolType::emeny).empty());
    EXPECT_EQ(EnemyManger::instance->leaveEmeny, 2);
}

TEST_F(WaveDirectorTest, AKindDrawThatMissesTheWeightsIsDrawnAgainWithinThem) {
    startRun();
    struct Case {
        const char* name;
        std::vector<MaveEnemyInfo> kinds;
        float emenyShare;  // of the draws
    } cases[] = {
        {"weights 0.3 and 0.1", {{PoolType::emeny, 0.3f}, {PoolType::flashEnemy, 0.1f}}, 0.75f},
        {"no positive weight", {{PoolType::flashEnemy, 0.0f}}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waves().maveinfo = wave(1, 10, 8, c.kinds);
        // Created inside the loop, so each case has to log the message itself.
        sd::LogCapture log;
        int emeny = 0, other = 0;
        for (int i = 0; i < 4000; ++i) (waves().drawKind() == PoolType::emeny ? emeny : other) += 1;
        EXPECT_NEAR(emeny / 4000.0f, c.emenyShare, 0.03f);
        EXPECT_TRUE(log.contains("Invalid probabilities"));
    }
    // A whole wave still comes out at its full size.
    sd::LogCapture quiet;
    startSector({wave(1, 10, 8, {{PoolType::emeny, 0.3f}, {PoolType::flashEnemy, 0.1f}})}, 0);
    EXPECT_EQ(waves().nowEnemyNum, 8);
    EXPECT_EQ(activeOf(PoolType::emeny).size() + activeOf(PoolType::flashEnemy).size(), 8u);
}

TEST_F(WaveDirectorTest, WavesBiggerThanTheirSpawnPointsGoRoundThePointsAgainFurtherOut) {
    startRun();
    startSector({wave(1, 40, 15, {{PoolType::emeny, 1.0f}}, MaveType::Normal, 7)}, 0);
    auto placed = activeOf(PoolType::emeny);
    ASSERT_EQ(placed.size(), 15u);
    EXPECT_EQ(activeOf(PoolType::newYunshi).size(), 7u);
    // Starts above any real distance, then shrinks to the smallest gap over all 105 pairs of the
    // 15 enemies. Two enemies on one spot would bring it to 0.
    float closest = 1e9f;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            closest =
                std::min(closest, Vec3::distance(placed[i]->position(), placed[j]->position()));
    EXPECT_GT(closest, 1.0f) << "no two enemies on the same spot";
    // A clear-and-refill of 15 on the 8 drawn refill points does the same.
    sd::LogCapture log;
    waves().ClearAndFlushMave();
    EXPECT_TRUE(log.contains("清空并刷新波次"));
    EXPECT_EQ(waves().nowEnemyNum, 15);
    EXPECT_EQ(activeOf(PoolType::emeny).size(), 15u);
}

TEST_F(WaveDirectorTest, TheMeteoriteLoopReplacesOneMeteoriteEveryFourSeconds) {
    startRun();
    // Held before the sector starts, so the meteorites do not drift while the loop's timer runs.
    hold(true);
    startSector({wave(1, 10, 2, {{PoolType::emeny, 1.0f}}, MaveType::Normal, 3)}, 0);
    EXPECT_EQ(waves().nowYunshiNum, 3);
    const size_t rocks = activeOf(PoolType::newYunshi).size();
    // These calls lower the counter only and the meteorites themselves stay active, so a
    // replacement shows up as one more than the number noted above.
    waves().reduceNowYunshiNum(1);  // as a meteorite's timed removal does
    waves().reduceNowYunshiNum(1);
    // Just past one four-second round and well short of the second at 8 s, so two missing
    // meteorites must still bring only one new object.
    seconds(4.05f);
    EXPECT_EQ(activeOf(PoolType::newYunshi).size(), rocks + 1) << "one at a time";
    EXPECT_EQ(waves().nowYunshiNum, 3);
}

}  // namespace
