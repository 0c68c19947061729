// The enemy base in the real game scene: damage, death, the kill's timing, drops, body
// contacts and reuse.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/RobotLines.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/KillSystemManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

// Checks an enemy's life from damage to reuse by driving its state machine and reading the shared
// run objects it reports to. A test starts a run, releases an enemy, lets a frame pass where the
// enemy must be set up, then calls ReduceHP, PlayerBodyContact or Dead, or lets physics deliver
// the hit. Some effects of a death show at once, such as the barrier, the tip and the disabled
// parts, while the kill itself is counted about a second later, so waits of 1.1 s step past the
// explosion. Kill counter, streak, pool and robot chat are singletons or statics shared by the
// scene, so several tests compare with a value read beforehand.
class EnemyDamageTest : public EnemySceneTest {
protected:
    // Goes straight to the damage entry point without a bullet, passing null as the first
    // argument. One point is the default, so an enemy with 3 hit points survives three plain calls
    // and dies on the fourth.
    void hit(Entity& enemy, int att = 1) {
        fsm(enemy).ReduceHP(nullptr, fsm(enemy).FSMabstract::attribute, att);
    }
};

TEST_F(EnemyDamageTest,
       ThreeHitPointsSurviveThreeHitsAndTheFourthKillsTheKillCountingASecondLater) {
    startRun();
    hold(true);  // the enemy stands still; damage and the death routine run regardless
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    Entity& e = releaseEnemyFar();
    frames(1);
    ASSERT_EQ(attr(e).HP, 3);
    // Death needs hit points below zero, not at zero: 3 goes to 2, 1, 0 with the enemy still
    // alive, and the next hit kills.
    for (int expected : {2, 1, 0}) {
        hit(e);
        EXPECT_EQ(attr(e).HP, expected);
        EXPECT_FALSE(fsm(e).isDying());
    }
    // Both counters are read before the fatal hit, because the streak does not start a run at zero
    // and only the difference belongs to this kill.
    const int kills = waves.killEnemyNum;
    const int combo = KillSystemManger::instance->nowKill;
    hit(e);
    EXPECT_TRUE(fsm(e).isDying());
    EXPECT_FALSE(fsm(e).enabled());
    EXPECT_FALSE(e.getComponent<sd::BoxCollider>()->enabled());
    EXPECT_FALSE(attr(e).spriteRenderer->enabled());
    EXPECT_TRUE(e.child(0)->activeSelf());  // the explosion
    // The two waits bracket the end of the explosion: nothing is counted at 0.9 s, and by 1.05 s
    // the kill is counted, the streak has grown and the entity is inactive.
    seconds(0.9f);
    EXPECT_EQ(waves.killEnemyNum, kills) << "not before the explosion ends";
    EXPECT_TRUE(e.activeSelf());
    seconds(0.15f);
    EXPECT_EQ(waves.killEnemyNum, kills + 1);
    EXPECT_EQ(KillSystemManger::instance->nowKill, combo + 1);
    EXPECT_FALSE(e.activeSelf());
}

TEST_F(EnemyDamageTest, ABulletOfTheShipFlyingIntoAnEnemyTakesTheShipsAttack) {
    startRun();
    // An attack of 2 differs from the default hit of 1, so the 1 hit point left of 3 proves that
    // the bullet carried the ship's value.
    PlayerManger::instance->aggress = 2;
    Entity& e = releaseEnemy(ship().position() + Vec3{0, 3, 0});
    Entity& b = shipBullet();
    ship().setEulerAngles({0, 0, 0});  // facing the enemy
    b.getComponent<BulletManger>()->startThis(ship(), {}, BulletType::player);
    seconds(0.6f);
    EXPECT_EQ(attr(e).HP, 1);
    EXPECT_FALSE(b.activeSelf()) << "the bullet ends on the hit";
}

TEST_F(EnemyDamageTest, AnAttackEqualToTheHitPointsLeavesTheEnemyAliveAtZero) {
    startRun();
    hold(true);
    Entity& e = releaseEnemyFar();
    frames(1);
    hit(e, 3);
    EXPECT_EQ(attr(e).HP, 0);
    EXPECT_FALSE(fsm(e).isDying());
    // A second bullet in the same step as the killing one does not kill it twice.
    hit(e, 1);
    // The hit before this one took the enemy from 0 to -1 and started its death; this one lands
    // while it is dying and must not start a second countdown to a kill.
    hit(e, 1);
    seconds(1.1f);
    EXPECT_EQ(EnemyMaveManger::instance->killEnemyNum, 1);
}

TEST_F(EnemyDamageTest, CoinsDropOnlyOncePastTheTutorial) {
    for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone);
        startRun(tutorialDone);
        hold(true);
        const int before = static_cast<int>(activeOf(PoolType::Coin).size());
        // Read again in every pass, after startRun, so the check below measures one kill whatever
        // the run before left behind.
        const int streak = KillSystemManger::instance->nowKill;  // the scene opens on a streak of 1
        Entity& e = releaseEnemyFar();
        frames(1);
        // A certain drop removes chance from the test, so the tutorial flag alone decides whether
        // a coin appears.
        attr(e).coinProbability = 1.0f;
        hit(e, 5);
        // One frame is enough for the coin: it drops when the enemy dies, not when the explosion
        // ends.
        frames(1);
        EXPECT_EQ(static_cast<int>(activeOf(PoolType::Coin).size()),
                  before + (tutorialDone ? 1 : 0));
        seconds(1.1f);
        // The tutorial counts no kills but feeds the combo.
        EXPECT_EQ(EnemyMaveManger::instance->killEnemyNum, tutorialDone ? 1 : 0);
        EXPECT_EQ(KillSystemManger::instance->nowKill, streak + 1);
    }
}

TEST_F(EnemyDamageTest, BodyContactsHurtBothSidesUnlessImmuneOrIron) {
    startRun();
    hold(true);
    PlayerManger& pm = *PlayerManger::instance;
    struct Case {
        const char* name;
        bool wudi;
        bool iron;
        int enemyHP;   // after the contact
        bool bounced;  // knock-back set and a blink started
    } cases[] = {
        {"plain", false, false, 2, true},
        {"enemy immune after a contact", true, false, 3, false},
        {"iron body", false, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entity& e = releaseEnemyFar();
        frames(1);
        FSM& f = fsm(e);
        f.isWudi = c.wudi;
        pm.isExistIronBody = c.iron;
        // Over many contacts the ship loses a hit point 6 times in 10; with the iron body never.
        int shipHits = 0;
        // No frame passes inside the loop, so all 200 contacts happen at one moment and the timed
        // end of the immunity cannot interfere. At 6 in 10 about 120 should hurt the ship; the
        // tolerance of 0.1 accepts roughly 100 to 140.
        const int tries = 200;
        for (int i = 0; i < tries; ++i) {
            attr(e).HP = 3;
            attr(e).isBounch = false;
            // A survived contact leaves the enemy immune, so without this reset the plain and iron
            // cases would test only their first contact. Hit points are refilled for the same
            // reason: the enemy would otherwise die after a few rounds.
            f.isWudi = c.wudi;
            pm.HP = 10;
            f.PlayerBodyContact();
            if (pm.HP < 10) ++shipHits;
            if (i == 0) {
                EXPECT_EQ(attr(e).HP, c.enemyHP);
                EXPECT_EQ(attr(e).isBounch, c.bounced);
                EXPECT_EQ(f.isWudi, true) << "immune for 0.5 s after a contact it survives";
            }
        }
        if (c.wudi || c.iron)
            EXPECT_EQ(shipHits, 0);
        else
            EXPECT_NEAR(shipHits / static_cast<float>(tries), 0.6f, 0.1f);
        // The contacts leave a delayed closeWudi call pending; it is cancelled before the enemy is
        // put away, so it cannot fire during a later case.
        f.cancelInvoke("closeWudi");
        e.setActive(false);
    }
    pm.isExistIronBody = false;
}

TEST_F(EnemyDamageTest, ImmunityEndsHalfASecondAfterAContact) {
    startRun();
    hold(true);
    Entity& e = releaseEnemyFar();
    frames(1);
    fsm(e).PlayerBodyContact();
    EXPECT_TRUE(fsm(e).isWudi);
    // Checks at 0.45 s and 0.55 s enclose the half second from both sides, so an immunity that is
    // too short fails as surely as one that is too long.
    seconds(0.45f);
    EXPECT_TRUE(fsm(e).isWudi);
    seconds(0.1f);
    EXPECT_FALSE(fsm(e).isWudi);
}

TEST_F(EnemyDamageTest, AContactPushesTheEnemyBackForThreeTenthsOfASecond) {
    startRun();
    Entity& e = releaseEnemyFar();
    frames(1);
    e.setEulerAngles({0, 0, 0});  // facing +y: pushed towards -y
    const Vec3 start = e.position();
    fsm(e).PlayerBodyContact();
    seconds(0.5f);
    const float pushed = start.y - e.position().y;
    // A push of 8.5 units per second for 0.3 s covers 2.55 units. The wait of 0.5 s outlasts it,
    // so the flag must be down again by then.
    EXPECT_NEAR(pushed, 8.5f * 0.3f, 0.3f);
    EXPECT_FALSE(attr(e).isBounch);
    EXPECT_NEAR(e.position().x, start.x, 0.05f);
}

TEST_F(EnemyDamageTest, ARealCollisionWithTheShipIsABodyContact) {
    startRun();
    Entity& s = ship();
    s.setLayer(sd::PhysicsLayers::define("Player"));
    // The other contact tests call PlayerBodyContact themselves; here the ship gets a body and a
    // collider so that the physics step has to report the touch.
    s.addComponent<sd::RigidBody>().setFreezeRotation(true);
    s.addComponent<sd::CircleCollider>(0.45f);
    Entity& e = releaseEnemy(s.position() + Vec3{0, 0.8f, 0});
    seconds(0.1f);
    EXPECT_TRUE(attr(e).HP < 3 || fsm(e).isDying());
}

TEST_F(EnemyDamageTest, AContactKillGivesNoTutorialLineButABulletKillDoes) {
    for (bool byBullet : {false, true}) {
        SCOPED_TRACE(byBullet);
        startRun(false);
        hold(true);
        // With one enemy left to defeat, this single death brings the counter to zero and opens
        // the barrier, whichever way the enemy dies.
        EnemyManger::instance->leaveEmeny = 1;
        Entity& e = releaseEnemyFar();
        frames(1);
        AiRobot::instance->lastChat.clear();
        if (byBullet) {
            hit(e, 4);
        } else {
            // At 0 the enemy is still alive, and the one point a contact takes brings it to -1, so
            // the contact itself is the killer.
            attr(e).HP = 0;
            fsm(e).PlayerBodyContact();
        }
        EXPECT_EQ(EnemyManger::instance->leaveEmeny, 0);
        EXPECT_FALSE(GameManger::instance->helpDangban->activeSelf()) << "the barrier opens";
        if (byBullet) {
            ASSERT_EQ(AiRobot::instance->lastChat.size(), 1u);
            EXPECT_EQ(AiRobot::instance->lastChat[0].str, "敌人已消灭，可以继续往前走了");
        } else {
            EXPECT_TRUE(AiRobot::instance->lastChat.empty());
        }
    }
}

TEST_F(EnemyDamageTest, TheRemainingEnemiesTipCountsDownAndClosesAtZero) {
    startRun();
    hold(true);
    EnemyManger::instance->leaveEmeny = 2;
    Entity& a = releaseEnemyFar();
    Entity& b = releaseEnemyFar();
    frames(1);
    // The counter and the tip change in the call that kills; no time passes between the hit and
    // the check, unlike the kill count, which waits for the explosion.
    hit(a, 9);
    EXPECT_EQ(TipDialog::instance->lastText, "剩余敌人：1");
    hit(b, 9);
    EXPECT_EQ(EnemyManger::instance->leaveEmeny, 0);
    EXPECT_TRUE(TipDialog::instance->lastText.empty());
    // Ordinary waves: the counter stays at 0 and every death closes the tip.
    Entity& c = releaseEnemyFar();
    frames(1);
    hit(c, 9);
    EXPECT_EQ(EnemyManger::instance->leaveEmeny, 0);
    EXPECT_TRUE(GameManger::instance->helpDangban->activeSelf())
        << "no tutorial barrier past the tutorial";
}

TEST_F(EnemyDamageTest, AHitBlinksTransparentThenWhiteAndShowsAHitMarker) {
    startRun();
    hold(true);
    Entity& e = releaseEnemyFar();
    frames(1);
    // Any value other than zero would do: it makes the reset by the hit visible.
    PlayerManger::instance->EmenyTimer = 7;
    const int markers = static_cast<int>(activeOf(PoolType::HurtEffect).size());
    hit(e);
    EXPECT_EQ(PlayerManger::instance->EmenyTimer, 0) << "a hit restarts the idle timer";
    EXPECT_EQ(static_cast<int>(activeOf(PoolType::HurtEffect).size()), markers + 1);
    // The hit is not fatal, so the sprite stays enabled and its colour can be followed: alpha 0 at
    // 0.11 s, white again at 0.16 s.
    seconds(0.11f);
    EXPECT_EQ(attr(e).spriteRenderer->color(), sd::Color(1, 1, 1, 0));
    seconds(0.05f);
    EXPECT_EQ(attr(e).spriteRenderer->color(), sd::Color::white());
    seconds(0.7f);
    EXPECT_EQ(static_cast<int>(activeOf(PoolType::HurtEffect).size()), markers)
        << "the marker goes back";
}

TEST_F(EnemyDamageTest, AReusedEnemyComesBackWholeWithItsFirstHitPoints) {
    startRun();
    hold(true);
    Entity& e = releaseEnemyFar();
    frames(1);
    fsm(e).heighten();
    EXPECT_EQ(attr(e).HP, 8);
    // Heightened, it takes 9 damage points: 8, then below zero.
    for (int i = 0; i < 8; ++i) hit(e);
    EXPECT_EQ(attr(e).HP, 0);
    EXPECT_FALSE(fsm(e).isDying());
    hit(e);
    EXPECT_TRUE(fsm(e).isDying());
    seconds(1.1f);
    ASSERT_FALSE(e.activeSelf());
    // The pool hands the same Entity out again.
    for (int i = 0; i < 40 && !e.activeSelf(); ++i) releaseEnemyFar();
    ASSERT_TRUE(e.activeSelf());
    EXPECT_EQ(attr(e).HP, attr(e).initHP);
    // Heightening raised HP to 8 but must leave initHP at 3, since the next flight starts from
    // that value.
    EXPECT_EQ(attr(e).initHP, 3);
    EXPECT_TRUE(fsm(e).enabled());
    EXPECT_TRUE(attr(e).spriteRenderer->enabled());
    EXPECT_EQ(attr(e).spriteRenderer->color(), sd::Color::white());
    EXPECT_FALSE(e.child(0)->activeSelf());
    EXPECT_EQ(fsm(e).nowStateType, StateType::Search);
    EXPECT_FALSE(fsm(e).isHeight) << "a guard's heightening ends with its flight";
}

// Found in play: enemies put away by a wave clear came back from the pool with the hit points
// and size they had. Every flight starts at initHP, unheightened, at the rest scale.
TEST_F(EnemyDamageTest, AnEnemyPutAwayByAWaveClearComesBackAsItsTemplateMadeIt) {
    struct Case {
        const char* name;
        bool heighten;
        int hits;
        float clearAfter;  // seconds after the last hit
    };
    // The delays pick the moment of the clear: 0.1 s falls while the guard is still growing, and
    // 0.3 s falls inside the explosion of about a second that the fourth hit starts.
    const Case cases[] = {
        {"hit twice", false, 2, 0.0f},
        {"a heightened guard, hit once", true, 1, 0.0f},
        {"a heightened guard growing to full size", true, 0, 0.1f},
        {"in its explosion", false, 4, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        hold(true);
        Entity& e = releaseEnemyFar();
        frames(1);
        // Scale and first hit points are taken before heighten changes them, as the reference for
        // the next flight.
        const sd::Vec3 rest = e.localScale();
        const int initHP = attr(e).initHP;
        if (c.heighten) fsm(e).heighten();
        for (int i = 0; i < c.hits; ++i) hit(e);
        seconds(c.clearAfter);
        EnemyMaveManger::instance->ClearAndFlushMave();  // the ten quiet seconds' refresh
        EnemyMaveManger::instance->clearAllMave();
        ASSERT_FALSE(e.activeSelf());
        for (int i = 0; i < 40 && !e.activeSelf(); ++i) releaseEnemyFar();
        ASSERT_TRUE(e.activeSelf());
        frames(1);
        EXPECT_EQ(attr(e).HP, initHP);
        EXPECT_FALSE(fsm(e).isHeight);
        EXPECT_FALSE(fsm(e).isDying());
        EXPECT_EQ(attr(e).spriteRenderer->color(), sd::Color::white());
        // A growth tween left over from the last flight would need time to show, so the scale is
        // compared only after this wait.
        seconds(0.5f);  // no tween of the last flight goes on
        EXPECT_NEAR(e.localScale().x, rest.x, 1e-5f);
        EXPECT_NEAR(e.localScale().y, rest.y, 1e-5f);
    }
}

TEST_F(EnemyDamageTest, AnEnemyPutAwayDuringItsExplosionComesBackWhole) {
    startRun();
    hold(true);
    Entity& e = releaseEnemyFar();
    frames(1);
    hit(e, 9);
    seconds(0.3f);
    // The clear cuts the explosion short, so the parts that death switched off, the state machine,
    // collider and sprite, have to be switched on again by another way than its normal end.
    EnemyMaveManger::instance->clearAllMave();  // a warp or a revival in the middle of it
    EXPECT_FALSE(e.activeSelf());
    for (int i = 0; i < 40 && !e.activeSelf(); ++i) releaseEnemyFar();
    ASSERT_TRUE(e.activeSelf());
    EXPECT_FALSE(fsm(e).isDying());
    EXPECT_TRUE(fsm(e).enabled());
    EXPECT_TRUE(e.getComponent<sd::BoxCollider>()->enabled());
    EXPECT_TRUE(attr(e).spriteRenderer->enabled());
    EXPECT_EQ(attr(e).HP, 3);
}

TEST_F(EnemyDamageTest, DyingWhileInactiveResetsAtOnceWithoutAKill) {
    startRun();
    Entity& e = releaseEnemyFar();
    frames(1);
    e.setActive(false);
    // An inactive enemy plays no explosion: Dead resets it within the call, and the wait below
    // shows that no delayed kill follows.
    fsm(e).Dead(&attr(e));
    EXPECT_FALSE(fsm(e).isDying());
    EXPECT_EQ(attr(e).HP, attr(e).initHP);
    seconds(1.1f);
    EXPECT_EQ(EnemyMaveManger::instance->killEnemyNum, 0);
}

TEST_F(EnemyDamageTest, TheTutorialBossAsksForTheSecondTutorialPageWhenItDies) {
    startRun(false);
    hold(true);
    Entity* boss = PoolManger::Release(PoolType::HelpBoss, ship().position() + Vec3{0, 20, 0});
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->name(), "敌人(教程BOSS)(Clone)");
    frames(1);
    // 99 is meant to exceed the boss's hit points in one blow; the page must open within the same
    // call, as no frame runs before the check.
    fsm(*boss).ReduceHP(nullptr, fsm(*boss).FSMabstract::attribute, 99);
    EXPECT_TRUE(UIManger::instance->helpSance2->activeSelf());
}

// About two kills in ten bring one of the robot's remarks once the pilot is past the tutorial;
// in the tutorial the robot keeps them to itself.
TEST_F(EnemyDamageTest, AVeteransKillsBringTheRobotsRemarksTheTutorialsDoNot) {
    const std::vector<std::string> lines = robotlines::randomChats();
    const std::set<std::string> remarks(lines.begin(), lines.end());
    for (bool veteran : {true, false}) {
        SCOPED_TRACE(veteran ? "past the tutorial" : "in the tutorial");
        startRun(veteran);
        hold(true);
        int heard = 0;
        for (int kill = 0; kill < 40; ++kill) {
            Entity& e = releaseEnemyFar();
            frames(1);
            // Cleared before every kill, so a remark left from the previous one is not counted
            // twice.
            AiRobot::instance->lastChat.clear();
            hit(e, 99);
            std::string said;
            // A line may arrive in several pieces, so they are joined before being looked up among
            // the whole remarks.
            for (const ChatStr& c : AiRobot::instance->lastChat) said += c.str;
            heard += remarks.count(said) > 0;
            seconds(1.1f);
        }
        if (veteran) {
            // Two in ten of 40 kills is about 8 remarks; the bounds of 2 and 20 leave wide room
            // for chance, yet still fail if remarks never come or come with every kill.
            EXPECT_GE(heard, 2);
            EXPECT_LE(heard, 20);
        } else {
            EXPECT_EQ(heard, 0);
        }
    }
}

}  // namespace
