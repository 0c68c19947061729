// The sector loop in the real game scene, headless. The long runs are played by the pilot bot
// through a player's inputs only (stick, fire key, card taps, the walk key): sectors fought,
// the collection sector's refusal, scan, collection, space walk, pick-up and delivery, the
// warp into the next sector. The focused cases set a moment up and then watch what the
// warp device, the station, the signal point and the astronaut do.
// Screenshots (scan, walk on the tether, station, jump) land in the build folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/flow/RunState.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/PilotBot.h"
#include "game/exploration/JumpSystem.h"
#include "game/exploration/RopeManger.h"
#include "game/exploration/SigalPoint.h"
#include "game/exploration/SpaceMan.h"
#include "game/exploration/SpaceWalkButton.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

using sd::Entity;
using sd::Vec3;

// What a run through the collection sector showed, frame by frame.
struct Seen {
    bool refused = false;        // the robot refused the scan while guards remained
    bool scanLine = false;       // the scan line ran
    int coinsCollected = -1;     // run signal coins once the collecting finished
    bool walked = false;         // the run went to the space walk
    bool tetherOut = false;      // with the tether following ship and astronaut
    bool carried = false;        // the astronaut carried the signal
    std::string deliveryTip;     // the last tip of the delivery
    int coinsDelivered = -1;     // run signal coins after the delivery
    bool warpOpenAfter = false;  // the warp device was placed by the delivery
    bool heldDuringJump = false; // the run was held while the jump's lines swept
    int jumps = 0;
    int sector = 0;              // the sector reached (1-based)
};

class SectorLoopTest : public sd::test::HudSceneFixture {
protected:
    /// A pilot past the tutorial with two strong hit-point modules (58 hit points): the
    /// loop, not the fight, is what these runs are about.
    void startVeteranRun() {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.oneEndHelp = true;
        g.useMoudleType1 = MoudleType::HP;
        g.useMoudleType2 = MoudleType::HP;
        g.moudleHP = 6;
        SaveSystem::Instance().Save_Game_Data(g);
        load("SampleScene");
        seconds(1.5f);
    }

    PilotBot& addPilot() {
        return sd::SceneManager::active()->createEntity("试飞员").addComponent<PilotBot>();
    }

    /// Plays until sector `until` begins (or `limit` simulated seconds pass), watching.
    Seen playTo(int until, float limit) {
        Seen seen;
        // The refusal is the robot's line; what the signal point says is the news.
        auto refusal = RunState::events().subscribe<ScanRefused>(
            RunListener::Tests, [&seen](const ScanRefused& e) { seen.refused = seen.refused || e.left > 0; });
        GameSance mode = GameSance::SkySpace;
        bool scanShot = false, walkShot = false, jumpShot = false;
        float jumpFor = 0;
        for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
            frames(1);
            GameManger* gm = GameManger::instance;
            PlayerManger* pm = PlayerManger::instance;
            EnemyMaveManger* waves = EnemyMaveManger::instance;
            if (!gm || !pm || !waves || gm->isDead) break;
            seen.sector = waves->nowMaveLV;
            if (UIManger::instance->isScanLineing()) {
                seen.scanLine = true;
                if (!scanShot && (scanShot = true)) seconds(1.0f), shoot("sector_scan");
            }
            if (seen.coinsCollected < 0 && SpaceWalkButton::canWalk()) seen.coinsCollected = gm->partSignalCoin;
            if (gm->nowGameSance == GameSance::PlayerSpace) {
                seen.walked = true;
                seen.tetherOut = seen.tetherOut || RopeManger::instance->isOpen;
                if (SpaceMan::instance && SpaceMan::instance->getSignalItem) {
                    seen.carried = true;
                    if (!walkShot && (walkShot = true)) shoot("sector_walk");
                }
            } else if (mode == GameSance::PlayerSpace) {
                seen.deliveryTip = TipDialog::instance->lastText;
                seen.coinsDelivered = gm->partSignalCoin;
                seen.warpOpenAfter = EntityConstant::instance->jumpSystem->activeSelf();
            }
            mode = gm->nowGameSance;
            if (JumpSystem::instance && JumpSystem::instance->isJumpSystem && gm->isStopGame) {
                if (jumpFor == 0) ++seen.jumps;
                seen.heldDuringJump = true;
                if ((jumpFor += sd::Time::deltaTime()) > 1.2f && !jumpShot && (jumpShot = true))
                    shoot("sector_jump");
            } else {
                jumpFor = 0;
            }
            if (seen.sector >= until) break;
        }
        return seen;
    }
};

// From sector 1 through the collection sector 4 to sector 5, on the pilot's inputs alone; the
// signal comes in through the hatch (a trigger) or against the hull (a collision), and only
// the delivery's second tip tells them apart.
TEST_F(SectorLoopTest, ThroughTheCollectionSectorToSectorFive) {
    struct Case {
        bool byHatch;
        const char* secondTip;
    } cases[] = {{true, "【跃迁器已生成】"}, {false, "前往坐标点"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byHatch ? "through the hatch" : "against the hull");
        // A seed the bot fights through the walk on (SD_SECTOR_SEED tries others: on some the
        // bot takes the sector-clearing card in the collection sector, which opens the warp
        // without a walk).
        const char* seed = std::getenv("SD_SECTOR_SEED");
        sd::Random::seed(seed ? std::strtoull(seed, nullptr, 10) : 1);
        startVeteranRun();
        PilotBot& bot = addPilot();
        bot.options.touchSignalEarly = true;
        bot.options.deliverByHatch = c.byHatch;
        const Seen seen = playTo(5, 400);
        EXPECT_EQ(seen.sector, 5);
        EXPECT_TRUE(bot.touchedSignalEarly);
        EXPECT_TRUE(seen.refused) << "guards remained when the ship touched the signal";
        EXPECT_TRUE(seen.scanLine);
        EXPECT_EQ(seen.coinsCollected, 1) << "the collecting earns one signal coin";
        EXPECT_TRUE(seen.walked);
        EXPECT_TRUE(seen.tetherOut);
        EXPECT_TRUE(seen.carried);
        EXPECT_EQ(seen.deliveryTip, c.secondTip);
        EXPECT_EQ(seen.coinsDelivered, 2) << "the delivery earns the second";
        EXPECT_TRUE(seen.warpOpenAfter);
        EXPECT_TRUE(seen.heldDuringJump);
        EXPECT_GE(seen.jumps, 4);
        EXPECT_EQ(bot.walksStarted, 1);
    }
}

}  // namespace

namespace {

// Counts one kind of news from the run's channel.
template <class E>
struct Heard {
    Heard() : sub(RunState::events().subscribe<E>(RunListener::Tests, [this](const E& e) {
        ++count;
        last = e;
    })) {}
    int count = 0;
    E last{};
    RunEventChannel::Subscription sub;
};

class SectorPiecesTest : public SectorLoopTest {
protected:
    Entity& ship() { return *PlayerManger::instance->player; }
    Entity& warp() { return *EntityConstant::instance->jumpSystem; }
    /// Puts the ship somewhere (the contacts follow at the next physics step).
    void shipAt(Vec3 at) {
        ship().setPosition(at);
        frames(3);
    }
    Entity* releaseSignal(Vec3 at) {
        Entity* root = PoolManger::Release(PoolType::SignalPoint, at);
        frames(1);
        return root ? root->findChild("信号源") : nullptr;
    }
};

// The warp's enemy check takes the first collider it finds round the device: an enemy first
// blocks the jump (the robot says why and the ship is not locked); another collider first
// lets it go even with an enemy further down the list.
TEST_F(SectorPiecesTest, TheWarpsEnemyCheckGoesByTheFirstColliderFound) {
    struct Case {
        const char* name;
        bool stationFirst;  // the station (made with the scene, before any pooled enemy) listed first
        bool blocks;
    } cases[] = {{"an enemy first", false, true}, {"the station first", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startVeteranRun();
        GameManger::instance->stopGame();  // nothing moves but what the case moves
        EnemyMaveManger::instance->clearAllMave();
        EnemyMaveManger::instance->openJumpSystem();
        frames(2);
        JumpSystem& js = *warp().getComponent<JumpSystem>();
        const Vec3 at = warp().position();
        Entity* enemy = PoolManger::Release(PoolType::emeny, at + Vec3{2.5f, 0, 0});
        ASSERT_NE(enemy, nullptr);
        if (c.stationFirst) {
            EntityConstant::instance->spaceStation1->setPosition(at + Vec3{0, 4.0f, 0});
            js.targetLayer2 |= sd::PhysicsLayers::maskOf(sd::PhysicsLayers::kDefault);
        }
        GameManger::instance->continceGame();
        Heard<WarpBlocked> blocked;
        Heard<WarpLocked> locked;
        shipAt(at);
        EXPECT_EQ(blocked.count, c.blocks ? 1 : 0);
        EXPECT_EQ(locked.count, c.blocks ? 0 : 1);
        EXPECT_EQ(js.isJumpSystem, !c.blocks);
        EXPECT_EQ(GameManger::instance->isStopGame, !c.blocks) << "a jump holds the run";
        if (c.blocks) {
            // The device waits: leaving and entering again retries once the enemy is gone.
            shipAt(at + Vec3{0, -8, 0});
            enemy->setActive(false);
            shipAt(at);
            EXPECT_EQ(locked.count, 1);
        }
    }
}

// The tutorial's warp marks the profile (oneEndHelp, saved) before the next sector starts.
TEST_F(SectorPiecesTest, TheTutorialsWarpSavesOneEndHelpBeforeTheNextSector) {
    writeProfile(false);
    load("SampleScene");
    frames(2);
    GameManger::instance->continceGame();  // past the layout panel
    EnemyMaveManger::instance->openHelpJumpSystem();
    frames(2);
    const int sectorBefore = EnemyMaveManger::instance->startedMave;
    bool savedFirst = false;
    auto sub = RunState::events().subscribe<WarpFinished>(RunListener::Ship, [&](const WarpFinished& e) {
        EXPECT_TRUE(e.tutorial);
        GameData onDisk;
        SaveSystem::Instance().Load_Game_Data();  // what the file says
        onDisk = GameData::Instance();
        savedFirst = onDisk.oneEndHelp && !onDisk.isEndHelp &&
                     EnemyMaveManger::instance->startedMave == sectorBefore;
    });
    shipAt(warp().position());
    ASSERT_TRUE(warp().getComponent<JumpSystem>()->isJumpSystem);
    seconds(2.5f);  // the lines sweep (1.8 s), then 0.3 s
    EXPECT_TRUE(savedFirst);
    EXPECT_FALSE(warp().activeSelf()) << "the device hides after the jump";
}

// The station: the ship inside sets the run's flag and the docking begins; leaving resets it.
TEST_F(SectorPiecesTest, LeavingTheStationResetsTheDocking) {
    startVeteranRun();
    GameManger::instance->stopGame();
    EnemyMaveManger::instance->clearAllMave();
    GameManger::instance->continceGame();
    Heard<StationEntered> entered;
    Heard<StationLeft> left;
    Entity& station = *EntityConstant::instance->spaceStation1;
    shipAt(station.position() + Vec3{0.5f, -0.5f, 0});
    EXPECT_EQ(entered.count, 1);
    EXPECT_TRUE(GameManger::instance->insertSpaceStaion);
    seconds(0.5f);
    shoot("sector_station");
    shipAt(station.position() + Vec3{0, -9, 0});
    EXPECT_EQ(left.count, 1);
    EXPECT_FALSE(GameManger::instance->insertSpaceStaion);

    // Staying in until the docking is done: the controls go for the station's console; its
    // warp start closes it (nothing injected: no new sector) and the ship flies on.
    Heard<StationOpened> opened;
    shipAt(station.position());
    for (int i = 0; i < 12 * 60 && opened.count == 0; ++i) {
        ship().setPosition(station.position());
        frames(1);
    }
    EXPECT_EQ(opened.count, 1);
    frames(2);
    EXPECT_TRUE(ConsoleManger::instance->spaceStationView->activeInHierarchy());
    EXPECT_FALSE(UIManger::instance->handleShown);
    const int sector = EnemyMaveManger::instance->nowMaveLV;
    seconds(0.8f);
    ConsoleManger::instance->HideSpaceStationView();
    frames(2);
    EXPECT_TRUE(UIManger::instance->handleShown);
    EXPECT_TRUE(PlayerManger::instance->isMove);
    EXPECT_EQ(EnemyMaveManger::instance->nowMaveLV, sector);
}

// Touching a signal point: refused while a guard remains; the scan starts once none does; a
// second signal point touched while the scan runs changes nothing; a walk begun with no signal
// point in reach binds the sector's one; with none at all the pilot climbs back in.
TEST_F(SectorPiecesTest, SignalPointsScanOnceAndTheWalkAlwaysEnds) {
    startVeteranRun();
    GameManger::instance->stopGame();
    EnemyMaveManger::instance->clearAllMave();
    GameManger::instance->continceGame();
    Heard<ScanRefused> refused;
    Heard<ScanRequested> started;
    const Vec3 c = ship().position();
    Entity* first = releaseSignal(c + Vec3{0, 12, 0});
    ASSERT_NE(first, nullptr);
    EnemyManger::instance->leaveEmeny = 1;
    shipAt(first->position());
    EXPECT_EQ(refused.count, 1);
    EXPECT_EQ(refused.last.left, 1);
    EXPECT_EQ(started.count, 0);

    shipAt(c);
    EnemyManger::instance->leaveEmeny = 0;
    shipAt(first->position());
    EXPECT_EQ(started.count, 1);
    EXPECT_TRUE(UIManger::instance->isScanLineing());
    EXPECT_FALSE(first->getComponent<SigalPoint>()->isMove) << "it stops drifting";
    Entity* second = releaseSignal(c + Vec3{8, 0, 0});
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    shipAt(second->position());
    EXPECT_EQ(started.count, 1) << "the second point is ignored during the scan";
    EXPECT_EQ(refused.count, 1);
    second->parent()->setActive(false);

    // Scanned and collected; the ship flies off 20 units and steps out there.
    seconds(9.5f);
    ASSERT_TRUE(GameManger::instance->isSaoMiaoFinish);
    ASSERT_TRUE(PlayerManger::instance->bringSignal);
    shipAt(first->position() + Vec3{0, -20, 0});
    ASSERT_TRUE(SpaceWalkButton::canWalk());
    sd::InputInjector::tapKey(sd::Key::E);
    seconds(1.0f);
    ASSERT_EQ(GameManger::instance->nowGameSance, GameSance::PlayerSpace);
    ASSERT_NE(SpaceMan::instance, nullptr);
    EXPECT_EQ(SpaceMan::instance->signalItem.get(), first) << "the sector's signal, though far off";
    seconds(1.0f);
    EXPECT_LT(Vec3::distance(first->position(), ship().position()), 6.0f) << "sent into the walk area";

    // No signal point at all: the walk ends by itself.
    sd::test::HudSceneFixture::TearDown();
    sd::test::HudSceneFixture::SetUp();
    startVeteranRun();
    Heard<WalkAborted> aborted;
    GameManger::instance->ChangeSance();  // a walk begun with nothing to fetch
    seconds(1.2f);
    EXPECT_EQ(aborted.count, 1);
    seconds(1.0f);
    EXPECT_EQ(GameManger::instance->nowGameSance, GameSance::SkySpace);
    EXPECT_FALSE(EntityConstant::instance->spaceMan->activeSelf());
}

}  // namespace
