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
            if (AiRobot::instance && AiRobot::instance->lastLine == "还有敌人没消灭，无法进行扫描作业" &&
                EnemyManger::instance->leaveEmeny > 0)
                seen.refused = true;
            if (UIManger::instance->isScanLineing) {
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
        // A seed the bot fights through (SD_SECTOR_SEED tries others).
        const char* seed = std::getenv("SD_SECTOR_SEED");
        sd::Random::seed(seed ? std::strtoull(seed, nullptr, 10) : 7);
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
