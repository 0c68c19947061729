// The standard enemy's state machine in the real game scene: seeing, following, firing, the
// tutorial's drift and the run's hold.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"
#include "engine/nav/NavFollower.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/run/GameManger.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

// Sight is tested by moving the ship in or out of an enemy's range, running frames, then reading
// the state and how far the shot count has grown.
class EnemyStateTest : public EnemySceneTest {
protected:
    // Bullet flights started so far (each hand-out activates a pooled bullet once).
    static long shotsFired() {
        // The sum is a running total that includes bullets already back in the pool, so tests take
        // a count before and compare the difference. It is 0 while there is no pool.
        long n = 0;
        if (Pool* p = PoolManger::find(PoolManger::templateOf(PoolType::Bullet)))
            for (Entity* e : p->queue) n += e->activationCount();
        return n;
    }
    // An enemy somewhere quiet, with the ship placed relative to it.
    Entity& enemyWithShipAt(Vec3 offset) {
        // Fifteen units is beyond the 8.5 range, so the enemy runs its first frame without seeing
        // the ship. The offset is then applied to the ship, measured from where the enemy is after
        // that frame.
        Entity& e = releaseEnemy(ship().position() + Vec3{0, 15, 0});
        frames(1);
        ship().setPosition(e.position() + offset);
        return e;
    }
};

TEST_F(EnemyStateTest, TheShipExactlyAtTheRangeIsNotSeenAndDepthCounts) {
    startRun();
    const float r = 8.5f;
    // The range is a strict limit on the full 3D distance. The second case is 8 away in the plane,
    // yet with a depth of 3 the distance is the root of 73, about 8.54, which is just over 8.5.
    struct Case {
        const char* name;
        Vec3 offset;
        StateType expected;
    } cases[] = {
        {"exactly at the range", {0, r, 0}, StateType::Search},
        {"inside in the plane but out in depth", {0, 8.0f, 3.0f}, StateType::Search},
        {"just inside", {0, r - 0.05f, 0}, StateType::Att},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entity& e = enemyWithShipAt(c.offset);
        // The offsets above are built from r, so they mean nothing if the enemy's own range
        // differs.
        ASSERT_FLOAT_EQ(attr(e).rangeOffset, r);
        // Going from Search through Track to Att takes two frames, so three leave one to spare.
        frames(3);
        EXPECT_EQ(fsm(e).nowStateType, c.expected);
        // Put away so that this enemy plays no part in the next case.
        e.setActive(false);
    }
}

TEST_F(EnemyStateTest, SeeingTheShipPassesThroughTrackForOneFrameAndFiresEverySecond) {
    startRun();
    Entity& e = enemyWithShipAt({0, -20, 0});
    EXPECT_EQ(fsm(e).nowStateType, StateType::Search);
    ship().setPosition(e.position() + Vec3{0, -6, 0});
    const long before = shotsFired();
    frames(1);
    EXPECT_EQ(fsm(e).nowStateType, StateType::Track);
    EXPECT_EQ(shotsFired(), before);
    frames(1);
    EXPECT_EQ(fsm(e).nowStateType, StateType::Att);
    EXPECT_EQ(shotsFired(), before + 1) << "the first shot leaves on entry";
    // The entry shot is followed by shots about 1 s and 2 s later, which makes three by 2.5 s.
    seconds(2.5f);
    EXPECT_EQ(shotsFired(), before + 3);
}

TEST_F(EnemyStateTest, LevelTypeTwoFiresThreeBulletVolleysEveryOnePointTwoSeconds) {
    startRun();
    Entity& e = enemyWithShipAt({0, -20, 0});
    // Set while the ship is still out of range, so the volley fired on entering Att already uses
    // it.
    attr(e).levelType = 2;
    ship().setPosition(e.position() + Vec3{0, -6, 0});
    const long before = shotsFired();
    frames(2);
    EXPECT_EQ(shotsFired(), before + 3);
    // Still short of the 1.2 s interval; the further 0.2 s brings the total to 1.3 s and lets the
    // second volley out.
    seconds(1.1f);
    EXPECT_EQ(shotsFired(), before + 3);
    seconds(0.2f);
    EXPECT_EQ(shotsFired(), before + 6);
}

// The gunner fires as its tuning says: another volley and another interval.
TEST_F(EnemyStateTest, TheTuningDecidesTheVolleyAndItsInterval) {
    startRun();
    Entity& e = enemyWithShipAt({0, -20, 0});
    // A changed copy is set back, so the tuning values not touched here keep their settings.
    FSM::Tuning t = fsm(e).tuning();
    t.volleyOffsets = {{0, 0, 0}, {0.2f, 0, 0}};
    t.volleyInterval = 0.5f;
    fsm(e).setTuning(t);
    attr(e).levelType = 2;
    ship().setPosition(e.position() + Vec3{0, -6, 0});
    const long before = shotsFired();
    frames(2);
    // One bullet leaves per offset: two on entry, then two more volleys of two make the six below.
    EXPECT_EQ(shotsFired(), before + 2);
    seconds(1.1f);  // volleys at 0.5 and 1.0 s
    EXPECT_EQ(shotsFired(), before + 6);
}

TEST_F(EnemyStateTest, AFollowingEnemyClosesInAndTurnsToTheShip) {
    startRun();
    Entity& e = enemyWithShipAt({0, -7, 0});
    frames(2);
    ASSERT_EQ(fsm(e).nowStateType, StateType::Att);
    // The ship moves off out of range: the enemy stays in Att and follows it over the graph.
    ship().setPosition(e.position() + Vec3{10, -9, 0});
    // The ship is now about 13.5 units away, the root of 181, so the enemy must come within about
    // 9.5 to pass.
    const float d0 = Vec3::distance(e.position(), ship().position());
    seconds(3.0f);
    const Vec3 to = ship().position() - e.position();
    EXPECT_LT(to.length(), d0 - 4.0f);
    EXPECT_EQ(fsm(e).nowStateType, StateType::Att);
    // The dot product of the enemy's up direction and the unit vector to the ship is the cosine of
    // the angle between them; above 0.8 means within about 37 degrees.
    EXPECT_GT(e.up().x * to.normalized().x + e.up().y * to.normalized().y, 0.8f)
        << "nose to the ship";
}

TEST_F(EnemyStateTest, BeforeTheTutorialEndsItNeverFiresAndDriftsTowardTheShip) {
    startRun(false);
    Entity& e = enemyWithShipAt({0, -20, 0});
    e.setEulerAngles({0, 0, 0});
    // The ship is straight below, so the whole drift shows up in y: 60 frames of 0.01 make 0.6
    // units.
    const float y0 = e.position().y;
    frames(60);
    // 0.5 of the fixed step per frame, straight at the ship.
    EXPECT_NEAR(y0 - e.position().y, 60 * 0.5f * 0.02f, 0.01f);
    // Five units is in range, so the enemy does reach Att. In 3 s it would have fired several
    // times if the tutorial were done.
    ship().setPosition(e.position() + Vec3{0, -5, 0});
    const long before = shotsFired();
    seconds(3.0f);
    EXPECT_EQ(fsm(e).nowStateType, StateType::Att);
    EXPECT_EQ(shotsFired(), before);
}

TEST_F(EnemyStateTest, TutorialEnemiesChaseTheShipOnTheTutorialsOwnGraph) {
    startRun(false);
    EnemyManger::instance->CreateOneEmemeny(
        3, GameManger::instance->helpDangban->position() + Vec3{0, -4, 0});
    auto tutorial = activeOf(PoolType::HelpEnemy);
    ASSERT_EQ(tutorial.size(), 1u);
    Entity& e = *tutorial[0];
    EXPECT_EQ(EnemyManger::instance->leaveEmeny, 3);
    EXPECT_FLOAT_EQ(attr(e).coinProbability, 1.0f);
    // The ship on the side away from the main field: a graph of the wrong area would pull the
    // enemy off toward it.
    ship().setPosition(e.position() + Vec3{-3, -3, 0});
    // The start distance is about 4.2, the root of 18, so the enemy has to get below about 3.2.
    const float d0 = Vec3::distance(e.position(), ship().position());
    seconds(1.5f);
    EXPECT_EQ(fsm(e).nowStateType, StateType::Att);
    EXPECT_LT(Vec3::distance(e.position(), ship().position()), d0 - 1.0f) << "it closes in";
    EXPECT_LT(std::abs(e.position().x - ship().position().x), 6.0f) << "and stays in the tutorial";
}

TEST_F(EnemyStateTest, WhileTheRunIsHeldNothingFollowsOrChangesButFireGoesOn) {
    startRun();
    Entity& shooter = enemyWithShipAt({0, -6, 0});
    frames(2);
    ASSERT_EQ(fsm(shooter).nowStateType, StateType::Att);
    // Released 20 units from the ship and run for one frame, so it is settled in Search before the
    // hold begins.
    Entity& watcher = releaseEnemy(ship().position() + Vec3{20, 0, 0});
    frames(1);
    hold(true);
    // This puts the ship in the watcher's range and about 22 units from the shooter, so without
    // the hold the watcher would change state and the shooter would give chase.
    ship().setPosition(watcher.position() + Vec3{0, -3, 0});
    const Vec3 shooterAt = shooter.position();
    const long before = shotsFired();
    // Long enough for two more shots at one a second, with the shooter already in Att.
    seconds(2.1f);
    EXPECT_EQ(fsm(watcher).nowStateType, StateType::Search) << "no state changes while held";
    EXPECT_FALSE(attr(shooter).pathFollower->canMove);
    EXPECT_LT(Vec3::distance(shooter.position(), shooterAt), 0.05f);
    EXPECT_EQ(shotsFired(), before + 2) << "a firing routine that runs keeps firing";
    hold(false);
    // The watcher picks up where it stopped, passing through Track to Att now that the ship is in
    // range.
    frames(3);
    EXPECT_EQ(fsm(watcher).nowStateType, StateType::Att);
}

TEST_F(EnemyStateTest, HeighteningMakesAYellowFullSizeGuardWithEightHitPoints) {
    startRun();
    Entity& e = releaseEnemyFar();
    frames(1);
    EXPECT_FLOAT_EQ(e.localScale().x, 0.72f);
    fsm(e).heighten();
    // The growth from 0.72 to full size is spread over time, so the scale is read after it has had
    // time to finish.
    seconds(0.35f);
    EXPECT_TRUE(fsm(e).isHeight);
    EXPECT_EQ(attr(e).HP, 8);
    EXPECT_EQ(attr(e).spriteRenderer->color(), sd::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_NEAR(e.localScale().x, 1.0f, 1e-4f);
}

}  // namespace
