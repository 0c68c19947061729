// The flash enemy, the bomber, the bomb, the laser enemy and the turret in the real game
// scene: when each one attacks, what a hold of the run does to it, what it costs the ship, and
// how it comes back from its pool.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavFollower.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/BlastEffect.h"
#include "game/enemies/BoomFSM.h"
#include "game/enemies/BoomItem.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FlashAtt.h"
#include "game/enemies/FlashFSM.h"
#include "game/enemies/RayLineFSM.h"
#include "game/enemies/RotateBatteryFSM.h"
#include "game/flow/PoolKinds.h"
#include "game/run/GameManger.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

class SpecialEnemyTest : public EnemySceneTest {
protected:
    // An enemy of `type` somewhere quiet above the ship, given a frame to wake up.
    Entity& release(PoolType type, Vec3 fromShip = {0, 15, 0}) {
        Entity* e = PoolManger::Release(type, ship().position() + fromShip);
        if (!e) throw std::runtime_error(std::string("no pool for ") + poolTypeName(type));
        frames(1);
        return *e;
    }
    // Moves the ship next to an enemy (the enemy's position plus `offset`).
    void shipAt(Entity& e, Vec3 offset) { ship().setPosition(e.position() + offset); }
    float shipHP() { return PlayerManger::instance->HP; }
    static long turretShells() {
        long n = 0;
        if (Pool* p = PoolManger::find(PoolManger::templateOf(PoolType::Bullet)))
            for (Entity* e : p->queue) n += e->activationCount();
        return n;
    }
    int blastsOnField() {
        int n = 0;
        for (BlastEffect* b : sd::SceneManager::active()->findComponents<BlastEffect>()) {
            (void)b;
            ++n;
        }
        return n;
    }
};

// ---------------------------------------------------------------- flash enemy

TEST_F(SpecialEnemyTest, AFlashEnemyDashesWhenTheShipIsWithinFiveUnitsWhateverItsRange) {
    startRun();
    struct Case {
        const char* name;
        float rangeOffset;
        float shipDistance;
        StateType expected;
    } cases[] = {
        {"short sight, ship within 5: straight from Search to the dash", 3.0f, 4.0f,
         StateType::Att},
        {"short sight, ship out of both ranges", 3.0f, 6.0f, StateType::Search},
        {"long sight, ship seen but not within 5", 10.0f, 7.0f, StateType::Track},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entity& e = release(PoolType::flashEnemy);
        FlashFSM& f = *e.getComponent<FlashFSM>();
        f.TransitionState(StateType::Search);
        attr(e).rangeOffset = c.rangeOffset;
        shipAt(e, {c.shipDistance, 0, 0});
        frames(2);
        EXPECT_EQ(f.stateType, c.expected);
        e.setActive(false);
        frames(1);
    }
}

TEST_F(SpecialEnemyTest, AHeldRunStopsTheFlashEnemyAndItsDashClock) {
    startRun();
    Entity& e = release(PoolType::flashEnemy);
    FlashFSM& f = *e.getComponent<FlashFSM>();
    e.setEulerAngles({0, 0, 0});
    shipAt(e, {4.5f, 0, 0});  // beside it: it dashes up, past the ship
    frames(1);
    ASSERT_EQ(f.stateType, StateType::Att);
    seconds(0.3f);
    auto& dash = static_cast<FlashAtt&>(*f.states[StateType::Att]);
    const float clock = dash.nowTime;
    hold(true);
    const Vec3 at = e.position();
    seconds(1.0f);
    EXPECT_FLOAT_EQ(dash.nowTime, clock) << "the dash clock stands still";
    EXPECT_LT(Vec3::distance(e.position(), at), 0.01f) << "no movement while held";
    EXPECT_EQ(f.stateType, StateType::Att);
    hold(false);
    seconds(0.35f);  // into the dash: 0.3 s of it at flashSpeed
    EXPECT_GT(e.position().y - at.y, 0.5f * f.flashSpeed * 0.1f) << "the dash goes on";
}

TEST_F(SpecialEnemyTest, AFlashEnemyThatHitsTheShipCostsAHitPointAndCountsAsAKill) {
    startRun();
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    Entity& e = release(PoolType::flashEnemy);
    e.setEulerAngles({0, 0, 0});
    shipAt(e, {0, 3.5f, 0});  // straight ahead, within 5: wind-up, then the dash hits
    const float hp = shipHP();
    const int kills = waves.killEnemyNum;
    FlashFSM& f = *e.getComponent<FlashFSM>();
    for (int i = 0; i < 120 && !f.isDying(); ++i) frames(1);
    ASSERT_TRUE(f.isDying()) << "the dash reached the ship";
    EXPECT_FLOAT_EQ(shipHP(), hp - 1);
    EXPECT_EQ(waves.killEnemyNum, kills) << "counted when the explosion ends";
    seconds(1.05f);
    EXPECT_EQ(waves.killEnemyNum, kills + 1);
    EXPECT_FALSE(e.activeSelf());
}

// ---------------------------------------------------------------- bomber

TEST_F(SpecialEnemyTest, ABomberWithoutItsPushAreaOnlyShowsItsBlast) {
    startRun();
    Entity& e = release(PoolType::Emeny2);
    BoomFSM& b = *e.getComponent<BoomFSM>();
    b.aroundObjects2 = nullptr;
    const int before = blastsOnField();
    const float hp = shipHP();
    shipAt(e, {0, 0.9f, 0});  // inside its trigger circle
    seconds(0.1f);
    EXPECT_EQ(blastsOnField(), before + 1) << "the blast effect";
    EXPECT_FLOAT_EQ(shipHP(), hp);
    EXPECT_TRUE(e.activeSelf());
    seconds(1.0f);
    EXPECT_EQ(blastsOnField(), before) << "the effect removes itself";
}

TEST_F(SpecialEnemyTest, TheBlastPushesBodiesAwayAndOneReachingTheShipEndsTheBomberWithoutAKill) {
    startRun();
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    Entity& bomber = release(PoolType::Emeny2);
    BoomFSM& b = *bomber.getComponent<BoomFSM>();
    hold(true);  // everyone stands still; the blast is set off by hand
    // A gunner below and to the right of the bomber: dx = 1, dy = -2 moves it by (-kx, -ky).
    Entity& gunner = releaseEnemy(bomber.position() + Vec3{1, -2, 0});
    frames(1);
    const Vec3 g0 = gunner.position();
    const Vec3 at = bomber.position();
    ship().setPosition(at + Vec3{20, 0, 0});  // out of reach first
    b.TransitionState(StateType::Att);
    seconds(0.6f);
    const float kx = (g0.x - at.x) * b.bei, ky = (1 + (g0.y - at.y)) * b.bei;
    EXPECT_NEAR(gunner.position().x, g0.x - kx, 0.05f);
    EXPECT_NEAR(gunner.position().y, g0.y - ky, 0.05f);
    EXPECT_NEAR(gunner.position().y - g0.y, b.bei, 0.05f) << "dy = -2 rises by bei";
    EXPECT_TRUE(bomber.activeSelf());

    // The ship in reach: one hit point, and the bomber leaves with no kill but frees its place.
    waves.nowEnemyNum = 5;
    const int kills = waves.killEnemyNum;
    const float hp = shipHP();
    ship().setPosition(at + Vec3{0, 2, 0});
    b.TransitionState(StateType::Att);
    EXPECT_FLOAT_EQ(shipHP(), hp - 1);
    EXPECT_FALSE(bomber.activeSelf());
    EXPECT_EQ(waves.nowEnemyNum, 4);
    seconds(1.2f);
    EXPECT_EQ(waves.killEnemyNum, kills);
}

TEST_F(SpecialEnemyTest, TheShipFlyingIntoABombersCircleSetsItOff) {
    startRun();
    Entity& bomber = release(PoolType::Emeny2);
    const float hp = shipHP();
    // Counted as one of a full wave, so that its leaving refills nothing here.
    EnemyMaveManger::instance->nowEnemyNum = EnemyMaveManger::instance->maveinfo.maxEnemyNum;
    shipAt(bomber, {0, 1.0f, 0});
    seconds(0.1f);
    EXPECT_FLOAT_EQ(shipHP(), hp - 1);
    EXPECT_FALSE(bomber.activeSelf());
}

// ---------------------------------------------------------------- bomb

TEST_F(SpecialEnemyTest, ABombHurtsTheShipOnceAndOnlyWithinItsBlast) {
    startRun();
    auto bombs = sd::SceneManager::active()->findComponents<BoomItem>();
    ASSERT_GE(bombs.size(), 2u) << "the field has its bombs";
    struct Case {
        const char* name;
        float stayAt;  // where the ship waits after the touch, units from the bomb
        int lost;
    } cases[] = {{"stays on the bomb", 0.0f, 1}, {"flies off in time", 4.0f, 0}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoomItem& bomb = *bombs[i++];
        Entity& e = bomb.entity();
        ship().setPosition(e.position());
        frames(2);  // the touch arms it
        ship().setPosition(e.position() + Vec3{c.stayAt, 0, 0});
        const float hp = shipHP();
        seconds(bomb.time + 0.1f);
        EXPECT_TRUE(bomb.isBoom);
        EXPECT_FLOAT_EQ(shipHP(), hp - c.lost);
        seconds(bomb.endTime - bomb.time - 0.2f);
        EXPECT_FLOAT_EQ(shipHP(), hp - c.lost) << "once per bomb";
        seconds(0.2f);
        EXPECT_FALSE(e.activeSelf()) << "gone after endTime";
        ship().setPosition(e.position());
        seconds(0.5f);
        EXPECT_FLOAT_EQ(shipHP(), hp - c.lost) << "a spent bomb does nothing";
    }
}

// ---------------------------------------------------------------- laser enemy

TEST_F(SpecialEnemyTest, TheLaserCyclesItsBeamEvenWhileHeldAndHoldsStillWhileItIsOut) {
    startRun();
    Entity& e = release(PoolType::RayLineEnemy);
    RayLineFSM& l = *e.getComponent<RayLineFSM>();
    ASSERT_NE(l.shexian, nullptr);
    shipAt(e, {0, -7, 0});  // seen (range 9.5), out of the beam's first aim
    frames(1);
    ASSERT_TRUE(l.isAtt);
    EXPECT_FLOAT_EQ(l.shexian->localScale().y, 0) << "0.5 s of aiming first";
    seconds(0.4f);
    EXPECT_FLOAT_EQ(l.shexian->localScale().y, 0);
    seconds(0.45f);  // 0.85 s: the beam is out and fully grown
    EXPECT_NEAR(l.shexian->localScale().y, l.tuning().beamLength, 0.3f);
    EXPECT_TRUE(attr(e).isNotMove);
    // During the beam the laser neither moves nor turns, even as the ship flies round it.
    ship().setPosition(e.position() + Vec3{-6, 3, 0});
    const Vec3 at = e.position();
    const float facing = e.eulerAngles().z;
    seconds(0.35f);
    EXPECT_LT(Vec3::distance(e.position(), at), 0.02f);
    EXPECT_NEAR(e.eulerAngles().z, facing, 0.01f);
    seconds(0.2f);  // 1.4 s: between beams it follows again
    EXPECT_FLOAT_EQ(l.shexian->localScale().y, 0);
    EXPECT_FALSE(attr(e).isNotMove);
    seconds(0.35f);
    EXPECT_GT(Vec3::distance(e.position(), at), 0.05f) << "it follows the ship between beams";

    // Held: it stands still, but the beam keeps its 1.3 s cycle.
    hold(true);
    int beamsSeen = 0;
    bool wasOut = false;
    const Vec3 heldAt = e.position();
    for (int f = 0; f < 234; ++f) {
        frames(1);
        const bool out = l.shexian->localScale().y > 1;
        if (out && !wasOut) ++beamsSeen;
        wasOut = out;
    }
    EXPECT_EQ(beamsSeen, 3) << "3.9 s hold three beams of a 1.3 s cycle";
    EXPECT_LT(Vec3::distance(e.position(), heldAt), 0.05f);
}

TEST_F(SpecialEnemyTest, TheBeamHurtsTheShipOncePerEntry) {
    startRun();
    Entity& e = release(PoolType::RayLineEnemy);
    RayLineFSM& l = *e.getComponent<RayLineFSM>();
    hold(true);  // nothing turns or moves; the beam cycles
    e.setEulerAngles({0, 0, 0});
    shipAt(e, {3, 0, 0});  // seen, beside the beam's line
    frames(1);
    seconds(0.85f);
    ASSERT_GT(l.shexian->localScale().y, 10);
    const float hp = shipHP();
    ship().setPosition(e.position() + Vec3{0, 5, 0});  // into the beam
    seconds(0.1f);
    EXPECT_FLOAT_EQ(shipHP(), hp - 1);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(shipHP(), hp - 1) << "staying in the beam costs nothing more";
}

TEST_F(SpecialEnemyTest, ABodyContactPushesTheLaserBackAndItEndsVisibleAndMoving) {
    startRun();
    Entity& e = release(PoolType::RayLineEnemy);  // far from the ship: waiting, no beam
    e.setEulerAngles({0, 0, 0});
    const Vec3 start = e.position();
    e.getComponent<RayLineFSM>()->PlayerBodyContact();
    seconds(0.5f);
    EXPECT_NEAR(start.y - e.position().y, 8.5f * 0.3f, 0.3f);
    EXPECT_FALSE(attr(e).isBounch);
    EXPECT_FLOAT_EQ(attr(e).spriteRenderer->color().a, 1.0f);
    EXPECT_TRUE(attr(e).pathFollower->canMove);
}

// ---------------------------------------------------------------- turret

TEST_F(SpecialEnemyTest, ATurretFiresTheMomentItSeesTheShipAndEveryHalfSecond) {
    startRun();
    Entity& e = release(PoolType::RotateBatteryEnemy);
    RotateBatteryFSM& t = *e.getComponent<RotateBatteryFSM>();
    const long before = turretShells();
    shipAt(e, {0, 6, 0});
    frames(1);
    EXPECT_EQ(t.currentState, t.states[StateType::Track].get());
    EXPECT_EQ(turretShells(), before + 1) << "the first shell leaves on entry";
    seconds(0.4f);
    EXPECT_EQ(turretShells(), before + 1);
    hold(true);  // and it goes on firing while the run is held
    seconds(1.05f);
    EXPECT_EQ(turretShells(), before + 3);
}

TEST_F(SpecialEnemyTest, AReusedLaserOrTurretThatHadSeenTheShipFollowsWithoutFiring) {
    startRun();
    for (PoolType type : {PoolType::RayLineEnemy, PoolType::RotateBatteryEnemy}) {
        SCOPED_TRACE(poolTypeName(type));
        Entity& e = release(type);
        shipAt(e, {0, 6, 0});
        seconds(1.0f);
        e.setActive(false);  // back in its pool, as a wave clear does
        frames(1);
        // The pool's ring hands the others out first.
        Entity* next = nullptr;
        for (int i = 0; i < 8 && next != &e; ++i) {
            if (next) next->setActive(false);
            next = PoolManger::Release(type, ship().position() + Vec3{0, 12, 0});
        }
        ASSERT_EQ(next, &e) << "the pool hands the same enemy out again";
        Entity& again = *next;
        frames(1);
        const long shells = turretShells();
        const Vec3 from = again.position();
        seconds(2.0f);
        EXPECT_EQ(turretShells(), shells) << "no shell";
        if (auto* l = again.getComponent<RayLineFSM>()) {
            EXPECT_FLOAT_EQ(l->shexian->localScale().y, 0) << "no beam";
        }
        EXPECT_GT(Vec3::distance(again.position(), from), 0.5f) << "it follows the ship";
        again.setActive(false);
        frames(1);
    }
}

}  // namespace
