// The run controller in the real game scene, played headless.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/flow/PoolKinds.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/hud/SectorBanner.h"
#include "game/meta/AwakeBoxItemManger.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/game_support/GameSceneFixture.h"

namespace {

// Drives the run controller through the real game scene and watches its effects on the ship,
// camera, waves, pools and HUD. Each test writes a profile before loading, because the profile
// decides between a normal run and the tutorial. At least one frame must then pass before the
// run's state is checked, since the first frame does the setup. Most tests then set the shared
// managers' fields directly to reach a state quickly, and call the controller or let seconds pass.
class RunFlowTest : public sd::test::GameSceneFixture {};

TEST_F(RunFlowTest, APilotPastTheTutorialFliesInAndTheFirstSectorStarts) {
    writeProfile(true);
    load("SampleScene");
    // Capturing starts after the load, so the messages expected below come from the first frame or
    // later.
    sd::LogCapture log;
    frames(1);
    GameManger* gm = GameManger::instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->isStopGame);  // held at the first frame
    EXPECT_EQ(sd::Time::targetFrameRate(), 60);
    EXPECT_TRUE(log.contains("是否已经完成了教程：True"));
    EXPECT_TRUE(log.contains("重置玩家位置"));
    EXPECT_TRUE(gm->isPartTimer);
    EXPECT_TRUE(gm->jiChang->activeSelf());
    EXPECT_FALSE(UIManger::instance->handleShown);

    seconds(1.45f);
    EXPECT_FALSE(gm->isStopGame);  // released by the sector's start
    // Waves count from 0 while the HUD's sector number counts from 1, so the first sector reads 0
    // here and 1 on the next line.
    EXPECT_EQ(EnemyMaveManger::instance->startedMave, 0);
    EXPECT_EQ(UIManger::instance->xingQu, 1);
    EXPECT_TRUE(CameraManger::instance->istrackPlayer);
    EXPECT_NEAR(PlayerManger::instance->player->position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(log.contains("当前的nowMave22:0"));
    seconds(0.5f);
    EXPECT_FALSE(gm->jiChang->activeSelf());  // the pad went down and away
    // One frame, 1.45 s and 0.5 s make a little over 1.95 s, so the run clock has counted from the
    // first frame, including the time the game was held.
    EXPECT_GT(gm->partTimer, 1.9f);
}

TEST_F(RunFlowTest, ATutorialProfileIsHeldAndTheFrameRateIsLeftAlone) {
    writeProfile(false);
    load("SampleScene");
    frames(3);
    EXPECT_TRUE(GameManger::instance->isStopGame);
    // -1 is the value with no target set; a normal run sets 60. The -1 in startedMave below
    // likewise means that no wave has begun.
    EXPECT_EQ(sd::Time::targetFrameRate(), -1);
    EXPECT_FALSE(GameManger::instance->isPartTimer);
    EXPECT_EQ(EnemyMaveManger::instance->startedMave, -1);
}

TEST_F(RunFlowTest, SceneModeTable) {
    writeProfile(true);
    load("SampleScene");
    frames(1);
    GameManger& gm = *GameManger::instance;
    CameraManger& cam = *CameraManger::instance;

    // With an argument in SkySpace: no log, the camera untouched.
    cam.closeTrackPlayer();
    {
        // The inner scope keeps this capture to the one call, so that the toggles further down are
        // counted by a capture of their own.
        sd::LogCapture log;
        gm.ChangeSance(GameSance::SkySpace);
        EXPECT_FALSE(log.contains("当前的游戏场景在于"));
        EXPECT_FALSE(cam.istrackPlayer);
        EXPECT_EQ(gm.nowGameSance, GameSance::SkySpace);
    }
    // In View: only SkySpace and the camera following.
    gm.nowGameSance = GameSance::View;
    // In View the argument is not followed: PlayerSpace is asked for and SkySpace is the result.
    // The camera was released above, so istrackPlayer turning true is this call's work.
    gm.ChangeSance(GameSance::PlayerSpace);
    EXPECT_EQ(gm.nowGameSance, GameSance::SkySpace);
    EXPECT_TRUE(cam.istrackPlayer);
    // Toggling twice from SkySpace comes back to SkySpace through PlayerSpace.
    sd::LogCapture log;
    // Without an argument the call switches to the other mode, passes it on to the HUD and logs
    // once, which makes two log entries for the pair.
    gm.ChangeSance();
    EXPECT_EQ(gm.nowGameSance, GameSance::PlayerSpace);
    EXPECT_EQ(UIManger::instance->sance, GameSance::PlayerSpace);
    gm.ChangeSance();
    EXPECT_EQ(gm.nowGameSance, GameSance::SkySpace);
    EXPECT_EQ(UIManger::instance->sance, GameSance::SkySpace);
    EXPECT_EQ(log.count("当前的游戏场景在于："), 2);
}

TEST_F(RunFlowTest, StartPointsNeverUseTheLastDescendant) {
    writeProfile(true);
    sd::Scene& s = load("SampleScene");
    frames(1);
    GameManger& gm = *GameManger::instance;
    sd::Entity& holder = s.createEntity("holder");
    sd::Entity& first = s.createEntity("first", &holder);
    s.createEntity("second", &holder);
    gm.playerStartGamePoints = holder.descendants(true);
    // The pick is random, so it is repeated. If an even draw over three entries could reach the
    // last one, missing it 200 times in a row would have a chance of (2/3)^200, which is
    // practically nil.
    for (int i = 0; i < 200; ++i) {
        sd::Entity* p = gm.getPlayerStartGamePoint();
        EXPECT_TRUE(p == &holder || p == &first);
    }
}

TEST_F(RunFlowTest, LaterSectorsFlyToTheCameraThenTakeAStartPoint) {
    writeProfile(true);
    load("SampleScene");
    seconds(1.5f);
    GameManger& gm = *GameManger::instance;
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    sd::Entity& ship = *PlayerManger::instance->player;
    // Index 2 is the third sector, hence the banner's "03". The leftover count of 5 is there to
    // show that the old number does not carry over into the new wave.
    waves.nowMaveLV = 2;
    waves.nowEnemyNum = 5;
    ship.setPosition({435, -3, 0});
    gm.StartNewGameScance();
    // The two waits bracket the flight: at 0.7 s the banner is up but wave 0 is still the last one
    // started, and by 1.5 s wave 2 has begun.
    seconds(0.7f);
    EXPECT_EQ(UIManger::instance->sectorBanner->shownText, "03");
    EXPECT_EQ(waves.startedMave, 0);  // still flying
    seconds(0.8f);
    EXPECT_EQ(waves.startedMave, 2);
    // The old count was cleared before the new wave placed its own enemies.
    EXPECT_EQ(waves.nowEnemyNum, waves.maveinfo.maxEnemyNum);
    bool onStartPoint = false;
    // Any of the start points will do, since the choice is random. The small tolerance allows for
    // float error in the position.
    for (sd::Entity* p : gm.playerStartGamePoints)
        if (sd::Vec3::distance(p->position(), ship.position()) < 1e-3f) onStartPoint = true;
    EXPECT_TRUE(onStartPoint);
}

TEST_F(RunFlowTest, RevivalRestoresHitPointsAndClearsTheWaves) {
    writeProfile(true);
    load("SampleScene");
    seconds(1.5f);
    PlayerManger& ship = *PlayerManger::instance;
    // HP is set directly, without a hit, so the dead view is not opened by redureHP. The run is
    // then held by hand, which lets the check see the revival release it.
    ship.HP = 0;
    EnemyMaveManger::instance->nowEnemyNum = 4;
    GameManger::instance->stopGame();
    GameManger::instance->continceGameAD();
    EXPECT_FALSE(GameManger::instance->isStopGame);
    EXPECT_EQ(ship.HP, ship.maxHP);
    EXPECT_EQ(EnemyMaveManger::instance->nowEnemyNum, 0);
}

TEST_F(RunFlowTest, TheRelayCounterIsNotTheShipsHitPoints) {
    writeProfile(true);
    load("SampleScene");
    frames(1);
    const float before = PlayerManger::instance->HP;
    // This HP is a static of the controller, separate from the ship's own field: 5 - 2 leaves 3
    // here, and the ship's value must stay as it was.
    GameManger::HP = 5;
    EXPECT_TRUE(GameManger::instance->redureHp(2));
    EXPECT_EQ(GameManger::HP, 3);
    EXPECT_EQ(PlayerManger::instance->HP, before);
}

TEST_F(RunFlowTest, TheLoadoutIsAppliedOnTheFirstFrame) {
    writeProfile(true);
    // The loadout has to be in place before the scene loads. The shield is still absent right
    // after the load and appears with the first frame, so code that reads it earlier sees a ship
    // without its items.
    AwakeBoxItemManger::Instance().boxItems = {makeBoxItem(4)};
    load("SampleScene");
    EXPECT_FALSE(PlayerManger::instance->isExistShield);
    frames(1);
    EXPECT_TRUE(PlayerManger::instance->isExistShield);
}

TEST_F(RunFlowTest, EveryPooledKindHasAPoolThatHandsOut) {
    writeProfile(true);
    load("SampleScene");
    frames(1);
    // A lower bound, so new kinds can be added without touching this test, while an empty or
    // shortened table cannot let the loop pass unnoticed.
    ASSERT_GE(PoolKinds::all().size(), 24u);
    for (const PoolKind& kind : PoolKinds::all()) {
        const PoolType type = kind.type;
        const auto* tpl = PoolManger::templateOf(type);
        ASSERT_NE(tpl, nullptr) << poolTypeName(type);
        sd::Entity* e = PoolManger::Release(tpl, sd::Vec3{435, 0, 0});
        ASSERT_NE(e, nullptr) << poolTypeName(type);
        EXPECT_TRUE(e->activeSelf());
        // Clearing inside the loop takes back what this kind handed out before the next is tried,
        // and leaves nothing available in its pool.
        PoolManger::ClearAll(tpl);
        EXPECT_EQ(PoolManger::GetCanCount(tpl), 0);
    }
}

TEST_F(RunFlowTest, LeavingTheTutorialSavesAndGoesHome) {
    writeProfile(false);
    load("SampleScene");
    frames(1);
    // Skipping must store the finished flag before it changes scene. No profile is written again
    // before the second load, so the 60 at the end, which a tutorial run does not set, depends on
    // that save.
    GameManger::instance->skipHelp();
    frames(1);
    EXPECT_EQ(sd::SceneManager::activeName(), "新主界面");
    // The flag was saved: a new run starts as a normal run.
    load("SampleScene");
    frames(1);
    EXPECT_EQ(sd::Time::targetFrameRate(), 60);
}

}  // namespace
