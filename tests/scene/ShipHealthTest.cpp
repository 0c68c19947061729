// The ship's hit points, experience and timers in the real game scene: damage with the shield
// and the last-drop buff, healing, the experience table, the restriction gauge, the
// wave-refresh rule and the modules of the two slots.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/NumberText.h"
#include "game/hud/UIManger.h"
#include "game/hud/XianzhiDevice.h"
#include "game/hud/ScreenBorder.h"
#include "game/hud/DeadView.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/CameraManger.h"
#include "game/upgrades/BuffSystem.h"
#include "game/upgrades/KillSystemManger.h"
#include "game/flow/RunState.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

class ShipHealthTest : public sd::test::ShipSceneTest {
protected:
    UIManger& hud() { return *UIManger::instance; }
};

TEST_F(ShipHealthTest, AShieldTakesAWholeHitButTheStreakStopsAndTheRefreshTimerResets) {
    startRun();
    pm().openShield();
    pm().EmenyTimer = 7;
    const float hp = pm().HP;
    KillSystemManger::instance->addKill();
    EXPECT_TRUE(pm().redureHP(3));
    EXPECT_EQ(pm().HP, hp);
    EXPECT_FALSE(pm().isExistShield);
    EXPECT_FALSE(pm().shield->activeSelf());
    EXPECT_EQ(KillSystemManger::instance->nowKill, 0);  // the streak stopped
    EXPECT_EQ(pm().EmenyTimer, 0);
    EXPECT_EQ(hud().screenBorder->effects[0], 0);  // no red flash: nothing got through

    // The next hit gets through.
    pm().redureHP(1);
    EXPECT_EQ(pm().HP, hp - 1);
    EXPECT_EQ(hud().screenBorder->effects[static_cast<int>(BorderEffectType::Red)], 1);
}

TEST_F(ShipHealthTest, TheLastDropBuffAndTheHitThatOpensTheDeathView) {
    startRun();
    BuffSystem::instance->addBuff(BuffType::DeathBlow);
    pm().HP = 2;
    sd::LogCapture log;
    pm().redureHP(1);
    EXPECT_EQ(pm().HP, 1);
    EXPECT_EQ(pm().aggress, 30);
    EXPECT_TRUE(log.contains("开启致命一击"));

    int deaths = 0;
    auto sub = RunState::events().subscribe<ShipDestroyed>(RunListener::Tests,
                                                           [&](const ShipDestroyed&) { ++deaths; });
    pm().redureHP(1);  // down to 0: play goes on
    EXPECT_EQ(pm().HP, 0);
    EXPECT_FALSE(hud().deadView->jamEffectView->activeSelf());
    EXPECT_FALSE(gm().isDead);

    pm().redureHP(1);  // the next hit ends the run, once
    pm().redureHP(1);
    EXPECT_EQ(pm().HP, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(hud().deadView->jamEffectView->activeSelf()) << "the death's jam";
    EXPECT_TRUE(gm().isDead);
    EXPECT_TRUE(gm().isStopGame);
    EXPECT_EQ(pm().aggress, 30);  // for the rest of the run
}

TEST_F(ShipHealthTest, WithoutTheBuffOneHitPointLeftKeepsTheAttack) {
    startRun();
    pm().HP = 2;
    pm().redureHP(1);
    EXPECT_EQ(pm().HP, 1);
    EXPECT_EQ(pm().aggress, 1);
}

TEST_F(ShipHealthTest, HealingStopsAtTheMaximumAndPopsTheAmount) {
    startRun();
    pm().HP = pm().maxHP - 1;
    pm().addHP(3);
    EXPECT_EQ(pm().HP, pm().maxHP);
    auto* pop = pm().playerPop->getComponent<sd::TextMesh>();
    EXPECT_TRUE(pm().playerPop->activeSelf());
    EXPECT_EQ(pop->text(), "HP+3");
    pm().addHP(0.5f);
    EXPECT_EQ(pop->text(), "HP+0.5");
    seconds(0.2f);  // the pop-up goes back to its resting point, hidden
    EXPECT_FALSE(pm().playerPop->activeSelf());
    EXPECT_EQ(pm().playerPop->localPosition(), PlayerManger::kPopRest);
    seconds(0.3f);  // the gauge shows the ship's hit points
    EXPECT_EQ(hud().HpText->text(), NumberText::shortest(pm().maxHP));
}

TEST_F(ShipHealthTest, TheExperienceTableNeedsThresholdPlusOneAndFiveMoreBeyondIt) {
    startRun();
    pm().lv_needExp = {3, 5};
    std::vector<int> pointsPerLevel;
    int points = 0;
    while (pointsPerLevel.size() < 6) {
        const int lv = pm().playerLV;
        pm().addExp();
        ++points;
        if (pm().playerLV != lv) {
            pointsPerLevel.push_back(points);
            points = 0;
        }
    }
    EXPECT_EQ(pointsPerLevel, (std::vector<int>{4, 6, 11, 16, 21, 26}));
    EXPECT_EQ(gm().partCoin, 4 + 6 + 11 + 16 + 21 + 26);  // every point is a run coin
    EXPECT_TRUE(hud().buffViewOpen());  // a card choice per level: one open, five waiting
    EXPECT_EQ(hud().pendingBuffViews(), 5);
    EXPECT_EQ(hud().playerLvText->text(), "6");
    EXPECT_EQ(pm().exp, 0);

    // Dead pilots collect nothing.
    gm().isDead = true;
    pm().addExp();
    EXPECT_EQ(pm().exp, 0);
    EXPECT_EQ(gm().partCoin, 84);
}

TEST_F(ShipHealthTest, TheRestrictionGaugeChargesDrainsAndEnds) {
    startRun();
    sd::ui::Slider& gauge = *pm().xianzhi_jindu;
    seconds(5.0f);
    EXPECT_NEAR(gauge.value(), 0.08f * (5.0f + 1.5f), 0.01f);
    EXPECT_FALSE(hud().xianzhiButton->interactable());
    seconds(6.5f);  // 13 s: full, the clock stops, the control is usable
    EXPECT_FLOAT_EQ(gauge.value(), 1.0f);
    EXPECT_FALSE(pm().isXianzhiTimer);
    EXPECT_TRUE(hud().xianzhiButton->interactable());
    const float held = pm().XianZhiTimer;
    seconds(1.0f);
    EXPECT_EQ(pm().XianZhiTimer, held);

    // The restriction runs: the gauge drains over 12.5 s and the camera lets the ship go.
    CameraManger::instance->closeTrackPlayer();
    pm().daoXianzhiTimer();
    seconds(5.0f);
    EXPECT_NEAR(gauge.value(), 1.0f - 0.08f * 5.0f, 0.01f);
    EXPECT_TRUE(pm().isDaoXianzhiTimer);
    seconds(7.6f);  // empty: it ends and charges again
    EXPECT_FALSE(pm().isDaoXianzhiTimer);
    EXPECT_TRUE(pm().isXianzhiTimer);
    EXPECT_FALSE(hud().xianzhiButton->interactable());
    EXPECT_TRUE(hud().screenBorder->waiBiankuang->activeSelf());
    EXPECT_FALSE(hud().xianzhiDevice->xianzhi->activeSelf());
    EXPECT_TRUE(CameraManger::instance->istrackPlayer);
    EXPECT_LT(gauge.value(), 0.05f);

    // Ended early from the control: back to charging from empty.
    seconds(13.0f);
    pm().daoXianzhiTimer();
    seconds(2.0f);
    pm().clearXianzhiJindu();
    frames(1);
    EXPECT_FALSE(pm().isDaoXianzhiTimer);
    EXPECT_LT(gauge.value(), 0.01f);
}

TEST_F(ShipHealthTest, TenQuietSecondsRefreshTheWaveOutsideTheTutorialOnly) {
    startRun();
    sd::LogCapture log;
    auto refreshes = [&] { return log.count("清空并刷新波次"); };
    pm().EmenyTimer = 0;
    seconds(6.0f);
    pm().redureHP(1);  // a hit taken restarts the count
    seconds(6.0f);
    EXPECT_EQ(refreshes(), 0);
    pm().ClearEmenyTimer();  // as a hit on an enemy does
    seconds(9.9f);
    EXPECT_EQ(refreshes(), 0);
    seconds(0.2f);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_LT(pm().EmenyTimer, 0.2f);

    // Held while the cards are up, then counting on.
    pm().StopEmenyTimer();
    seconds(12.0f);
    EXPECT_EQ(refreshes(), 1);
    pm().ContinerEmenyTimer();
    seconds(10.2f);
    EXPECT_EQ(refreshes(), 2);

    // The tutorial never refreshes.
    sd::SceneManager::unloadAll();
    log.clear();
    startRun(false);
    seconds(25.0f);
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(PlayerManger::instance->EmenyTimer, 0);
}

TEST_F(ShipHealthTest, ModuleBonusesPerSlot) {
    struct Case {
        MoudleType slot1, slot2;
        double hp, speed;
        float maxHP, initMaxSpped;  // beyond the ship's data values
    };
    const Case cases[] = {
        {MoudleType::HP, MoudleType::NULL_, 4, 0, 20, 0},
        {MoudleType::NULL_, MoudleType::HP, 4, 0, 12, 0},
        {MoudleType::Speed, MoudleType::HP, 2, 1.5, 6, 1.5f},
        {MoudleType::HP, MoudleType::Speed, 2, 1.5, 10, 1.5f},
        {MoudleType::Att, MoudleType::SmallPlan, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(moudleTypeName(c.slot1)) + "/" + moudleTypeName(c.slot2));
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.useMoudleType1 = c.slot1;
        g.useMoudleType2 = c.slot2;
        g.moudleHP = c.hp;
        g.moudleSpeed = c.speed;
        SaveSystem::Instance().Save_Game_Data(g);
        load("SampleScene");
        frames(1);
        EXPECT_FLOAT_EQ(pm().maxHP, 10 + c.maxHP);
        EXPECT_FLOAT_EQ(pm().HP, 10 + c.maxHP);
        EXPECT_FLOAT_EQ(pm().initMaxSpped, 7 + c.initMaxSpped);
        sd::SceneManager::unloadAll();
    }
}

TEST_F(ShipHealthTest, TheSkinOfTheProfileDressesTheShipAndItsShadow) {
    GameData g;
    g.normalSkin = true;
    g.isEndHelp = true;
    g.useSkin = PlayerSkin::skin2;
    SaveSystem::Instance().Save_Game_Data(g);
    load("SampleScene");
    frames(1);
    EXPECT_EQ(pm().playerSkin, PlayerSkin::skin2);
    EXPECT_EQ(pm().playerSprite->sprite().name, pm().skins[2].name);
    EXPECT_EQ(pm().shadow->getComponent<sd::SpriteRenderer>()->sprite().name, pm().skins[2].name);
}

}  // namespace
