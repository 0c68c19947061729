// The buffs' entry actions in the real game scene: what each one changes on the ship, its
// weapon, the profile and the sector.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/enemies/FSMabstract.h"
#include "game/run/GameManger.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffSystem.h"
#include "game/upgrades/GunMod_AutoBullt.h"
#include "game/upgrades/Gun_Big.h"
#include "game/upgrades/IronBody.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

// Each test gets a fresh quiet run and reads effects straight off the live singletons. Most buffs
// go in through BuffSystem; a few are built on the spot and only their OnEnter is called, so those
// leave no entry among the owned buffs.
class BuffCatalogueTest : public sd::test::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        startQuietRun();
        PlayerManger& s = ship();
        // pop() reads a TextMesh off playerPop without a null check, so a ship that has no label
        // gets one before any buff is installed.
        if (!s.playerPop) {
            s.playerPop = &sd::SceneManager::active()->createEntity("playerPop", &s.entity());
            s.playerPop->addComponent<sd::TextMesh>();
        }
    }
    PlayerManger& ship() { return *PlayerManger::instance; }
    BuffSystem& buffs() { return *BuffSystem::instance; }
    // The entry action runs inside addBuff, so most tests check the result on the next line
    // without stepping a frame; the size buffs are the exception.
    void install(BuffType t) { buffs().addBuff(t); }
    std::string pop() { return ship().playerPop->getComponent<sd::TextMesh>()->text(); }
};

TEST_F(BuffCatalogueTest, HealsNeverPassTheMaximumAndAlwaysShowTheirPopUp) {
    ASSERT_EQ(ship().HP, ship().maxHP);
    install(BuffType::BloodReturn);
    EXPECT_EQ(pop(), "HP+0");  // at full hit points it heals 0 and still says so
    EXPECT_EQ(ship().HP, ship().maxHP);

    struct Case {
        BuffType type;
        float from, to;
        const char* shown;
    };
    // The full heal shows what it really gave (3 to 10 is HP+7), while the fixed heals show their
    // nominal amount even when the maximum cuts them short: 9 plus 3 stops at 10 and still reads
    // HP+3.
    const Case cases[] = {
        {BuffType::BloodReturn, 3, 10, "HP+7"},  {BuffType::BloodReturn3, 3, 6, "HP+3"},
        {BuffType::BloodReturn3, 9, 10, "HP+3"}, {BuffType::BloodReturn5, 2, 7, "HP+5"},
        {BuffType::BloodReturn5, 8, 10, "HP+5"},
    };
    for (const Case& c : cases) {
        ship().HP = c.from;
        install(c.type);
        EXPECT_EQ(ship().HP, c.to) << static_cast<int>(c.type) << " from " << c.from;
        EXPECT_EQ(pop(), c.shown);
    }
}

TEST_F(BuffCatalogueTest, LifeForLifeSpendsAShieldButStillRaisesTheMaximum) {
    // The shield absorbs the buff's 1-point cost, so HP stays at 10 while the maximum goes from 10
    // to 13. The second install finds no shield: HP 10 - 1 = 9, maximum 13 + 3 = 16.
    ship().openShield();
    install(BuffType::LifeForLife);
    EXPECT_FALSE(ship().isExistShield);
    EXPECT_EQ(ship().HP, 10);
    EXPECT_EQ(ship().maxHP, 13);
    install(BuffType::LifeForLife);  // no shield now: a real hit
    EXPECT_EQ(ship().HP, 9);
    EXPECT_EQ(ship().maxHP, 16);
}

TEST_F(BuffCatalogueTest, AddSpeedReplacesTheTopSpeedAModuleGave) {
    // 9.5 lies above the buff's 9, so ending at 9 proves the value is overwritten, neither added
    // to nor kept as the larger one. The second install shows it does not stack.
    ship().initMaxSpped = 7 + 2.5f;  // what a speed module of 2.5 leaves
    install(BuffType::AddSpeed);
    EXPECT_EQ(ship().initMaxSpped, 9);
    install(BuffType::AddSpeed);
    EXPECT_EQ(ship().initMaxSpped, 9);
}

TEST_F(BuffCatalogueTest, BankEmptiesTheProfilesWalletAndRaisesDropsForThisRunOnly) {
    PlayerData::Instance().coin = 250;
    install(BuffType::Bank);
    EXPECT_EQ(PlayerData::Instance().coin, 0);
    // The bonus is a static, so it outlives the scene's objects; only an explicit reset for the
    // new run can bring it back to 0.
    EXPECT_FLOAT_EQ(FSMabstract::addBuffCoinPro, 0.1f);
    // A new run starts without the bonus.
    load("SampleScene");
    frames(1);
    EXPECT_EQ(FSMabstract::addBuffCoinPro, 0.0f);
}

TEST_F(BuffCatalogueTest, WeaponBuffsChangeTheBulletsAndLeaveTheFireModeAlone) {
    GameManger::instance->continceGame();  // the controls show while the run goes on
    tap(UIManger::instance->att_auto_button->entity());
    // Automatic fire must be on before the loop, or the check after each weapon buff would not
    // show that the mode was kept.
    ASSERT_TRUE(ship().isAutoBullet);
    struct Case {
        BuffType type;
        BulletType bullet;
    };
    const Case cases[] = {
        {BuffType::Gun_sandan, BulletType::player_sandan},
        {BuffType::Gun_chongfeng, BulletType::player_chongfeng},
        {BuffType::Gun_WeiDan, BulletType::player_weidan},
        {BuffType::Gun_Rifle, BulletType::player_rifle},
        {BuffType::Gun_bobo, BulletType::player_bobo},
        {BuffType::Gun_Weapon_big, BulletType::player_big},
    };
    for (const Case& c : cases) {
        install(c.type);
        EXPECT_EQ(ship().playerBulletType, c.bullet) << static_cast<int>(c.type);
        EXPECT_TRUE(ship().isAutoBullet);
    }
    // The loop ended on the big gun's bullet, so finding the rifle's afterwards is this buff's
    // doing.
    GunMod_AutoBullt().OnEnter();
    EXPECT_EQ(ship().playerBulletType, BulletType::player_rifle);
}

TEST_F(BuffCatalogueTest, AScatterBuffDuringAutomaticFireKeepsTheStandardGunsPattern) {
    Pool& bullets = *PoolManger::find(ship().bullet);
    // Sums activations over the whole pool, so a bullet that was fired and has already gone back
    // still counts. Only the difference between two readings means anything.
    auto flights = [&bullets] {
        int n = 0;
        for (sd::Entity* e : bullets.queue) n += static_cast<int>(e->activationCount());
        return n;
    };
    GameManger::instance->continceGame();
    tap(UIManger::instance->att_auto_button->entity());  // the standard gun: one bullet per 0.3 s
    seconds(0.1f);
    // Kept to show at the end that the same firing routine is still running, neither stopped nor
    // restarted by the buff.
    const sd::RoutineHandle running = ship().attRoutine;
    install(BuffType::Gun_sandan);
    // Puts away the standard bullets fired before the install, so any bullet still active at the
    // end was fired after it.
    PoolManger::ClearAll(ship().bullet);
    const int before = flights();
    // The wait ends 0.65 s after the tap, well short of the next volley at 0.9 s.
    seconds(0.55f);  // volleys at 0.3 and 0.6 s: one bullet each, of the scatter kind
    EXPECT_EQ(flights() - before, 2);
    for (sd::Entity* e : bullets.queue) {
        // Entries at rest in the pool may still carry the kind of an earlier shot, so only bullets
        // in flight are checked.
        if (!e->activeSelf()) continue;
        EXPECT_EQ(e->getComponent<BulletManger>()->bulletType, BulletType::player_sandan);
    }
    EXPECT_TRUE(ship().isRoutineRunning(running));
    EXPECT_EQ(ship().attRoutine, running);
}

TEST_F(BuffCatalogueTest, SwitchesAndAttachments) {
    install(BuffType::Shield);
    EXPECT_TRUE(ship().isExistShield);
    install(BuffType::SuckBlood);
    EXPECT_TRUE(ship().isExistSuckBoold);
    IronBody().OnEnter();
    EXPECT_TRUE(ship().isExistIronBody);
    install(BuffType::DeathBlow);  // nothing at once
    // The ship is at full hit points here; the attack value changes only when a hit brings HP down
    // to 1, as the next test shows.
    EXPECT_EQ(ship().aggress, 1);
    EXPECT_TRUE(buffs().verifyPlayerExist(BuffType::DeathBlow));
}

TEST_F(BuffCatalogueTest, DeathBlowTurnsTheLastHitPointIntoOneHitKills) {
    install(BuffType::Gear);
    install(BuffType::DeathBlow);
    install(BuffType::Shield);
    // Set after the installs, so that two hits of 1 cover both cases: the shielded one leaves HP
    // at 2 and triggers nothing, the next lands on 1 and lifts aggress to 30.
    ship().HP = 2;
    ship().redureHP(1);  // the shield takes this one
    EXPECT_EQ(ship().HP, 2);
    ship().redureHP(1);
    EXPECT_EQ(ship().HP, 1);
    EXPECT_EQ(ship().aggress, 30);
}

TEST_F(BuffCatalogueTest, SizeBuffsGiveTheShipANewRestingScaleAfterOneSecond) {
    install(BuffType::Big);
    // The resting scale is not blended along the way: halfway through it still holds the old
    // value, and the new one is there by 1.05 s.
    seconds(0.5f);
    EXPECT_EQ(ship().initLocalScale, sd::Vec3(1, 1, 1));
    seconds(0.55f);
    EXPECT_EQ(ship().initLocalScale, sd::Vec3(2.1f, 2.1f, 2.1f));
    install(BuffType::Small);
    seconds(1.05f);
    EXPECT_EQ(ship().initLocalScale, sd::Vec3(0.5f, 0.5f, 1.6f));
}

TEST_F(BuffCatalogueTest, SectorClearingBuffsPutEveryEnemyAwayAndMeetTheGoal) {
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    // The goal is set both here and on the HUD below, and nowEnemyNum is set by hand to match the
    // three enemies released for the test.
    waves.maveinfo.needkillEnemyNum = 10;
    waves.killEnemyNum = 4;
    waves.nowEnemyNum = 3;
    UIManger::instance->guanQia_needKillNum = 10;
    std::vector<sd::Entity*> enemies;
    for (int i = 0; i < 3; ++i)
        enemies.push_back(PoolManger::Release(PoolType::emeny, {435.0f + i, 3, 0}));
    sd::Entity* rock = PoolManger::Release(PoolType::newYunshi, {430, 0, 0});

    install(BuffType::NuclearExplosionBOOM);
    for (sd::Entity* e : enemies) EXPECT_FALSE(e->activeSelf());
    EXPECT_TRUE(rock->activeSelf());  // meteorites stay
    EXPECT_EQ(waves.nowEnemyNum, 0);
    // The kill count becomes one more than the goal of 10, whatever it was before: adding the
    // three enemies to the 4 kills would give only 7.
    EXPECT_EQ(waves.killEnemyNum, 11);
    EXPECT_TRUE(waves.isfinish);
    EXPECT_EQ(UIManger::instance->guanQia_kill->text(), "11");

    // Starting from 0 with no enemies left still gives 11, so the count does not depend on how
    // many were put away. isfinish is already true by now and is not checked again.
    waves.killEnemyNum = 0;
    Gun_Big().OnEnter();
    EXPECT_EQ(waves.killEnemyNum, 11);
}

}  // namespace
