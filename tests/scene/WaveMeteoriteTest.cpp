// Meteorites in the real game scene: drift, split, fragments, health drops, capture by a star,
// the run's hold, the timed removal, and the space walk's small meteorites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/ship/BulletManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "game/waves/SmallYunshi.h"
#include "game/waves/YunshiManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

class WaveMeteoriteTest : public EnemySceneTest {
protected:
    // A meteorite far from everything (no star, no patch, no ship).
    Entity& rock(Vec3 at = {435, 40, 0}) {
        Entity* e = PoolManger::Release(PoolType::newYunshi, at);
        if (!e) throw std::runtime_error("no meteorite pool");
        return *e;
    }
    static YunshiManger& y(Entity& e) { return *e.getComponent<YunshiManger>(); }
    static std::vector<Entity*> piecesNear(Vec3 at, float within = 0.45f) {
        std::vector<Entity*> out;
        for (Entity* e : activeOf(PoolType::newYunshi))
            if (Vec3::distance(e->position(), at) < within) out.push_back(e);
        return out;
    }
    // The health-drop chance of every meteorite of the pool, the ones a split will hand out too.
    static void dropChance(float chance) {
        for (Entity* e : PoolManger::find(PoolManger::templateOf(PoolType::newYunshi))->queue)
            e->getComponent<YunshiManger>()->HPDropPre = chance;
    }
    void quietRocks() { PoolManger::ClearAll(PoolType::newYunshi); }
};

TEST_F(WaveMeteoriteTest, AHitSplitsItIntoTwoPiecesAtSixtyFivePercentAndTheirHitsBurst) {
    startRun();
    quietRocks();
    hold(true);  // no drift: the pieces stay where they are made
    Entity& r = rock();
    frames(1);
    y(r).HPDropPre = 0;
    const Vec3 at = r.position();
    y(r).BulletHit();
    EXPECT_FALSE(y(r).isMove) << "it stops drifting while it shakes";
    seconds(0.25f);
    EXPECT_TRUE(r.activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(r.activeSelf());
    auto pieces = piecesNear(at);
    ASSERT_EQ(pieces.size(), 2u);
    for (Entity* p : pieces) {
        const bool upper = p->position().y > at.y;
        EXPECT_NEAR(std::abs(p->position().y - at.y), 0.3f, 1e-3f);
        EXPECT_NEAR(p->localScale().x, 0.65f * y(*p).restScale, 1e-4f);
        EXPECT_EQ(y(*p).fenlieNum, 1);
        EXPECT_NEAR(y(*p).runRote.y, upper ? 0.6f : -0.6f, 1e-5f);
        y(*p).HPDropPre = 0;
    }
    // A piece hit again gives two fragments that burst at once and go back whole.
    Entity& piece = *pieces[0];
    const Vec3 pieceAt = piece.position();
    y(piece).BulletHit();
    seconds(0.32f);
    auto fragments = piecesNear(pieceAt);
    ASSERT_EQ(fragments.size(), 2u);
    for (Entity* f : fragments) {
        EXPECT_EQ(y(*f).fenlieNum, 0);
        EXPECT_TRUE(f->child(0)->activeSelf()) << "bursting";
        EXPECT_FALSE(y(*f).enabled());
    }
    seconds(0.25f);
    for (Entity* f : fragments) {
        EXPECT_FALSE(f->activeSelf());
        EXPECT_EQ(y(*f).fenlieNum, 2);
        EXPECT_FLOAT_EQ(f->localScale().x, y(*f).restScale);
    }
}

TEST_F(WaveMeteoriteTest, AShipBulletFlyingIntoAMeteoriteSplitsIt) {
    startRun();
    quietRocks();
    hold(true);
    Entity& r = rock();
    frames(1);
    GameManger::instance->isStopGame = false;  // bullets fly; the meteorite is held by isMove
    y(r).isMove = false;
    Entity& muzzle = sd::SceneManager::active()->createEntity("试射点");
    muzzle.setPosition(r.position() + Vec3{0, -3, 0});
    shipBullet().getComponent<BulletManger>()->startThis(muzzle, {}, BulletType::player);
    seconds(0.7f);
    EXPECT_FALSE(r.activeSelf());
    EXPECT_EQ(piecesNear(r.position(), 0.45f).size(), 2u);
}

TEST_F(WaveMeteoriteTest, TwoHitsWithinTheShakeSplitTwice) {
    startRun();
    quietRocks();
    hold(true);
    Entity& r = rock();
    frames(1);
    y(r).HPDropPre = 0;
    const Vec3 at = r.position();
    y(r).BulletHit();
    frames(3);
    y(r).BulletHit();
    seconds(0.4f);
    EXPECT_EQ(piecesNear(at).size(), 4u);
}

// A hit's shake turns the meteorite's body, which the ship bounces off: it is part of the run.
// So it replays from the run's seed whatever the looks drew before it (a camera shake, the
// pilot's screen-shake setting, a window or none).
TEST_F(WaveMeteoriteTest, AHitsShakeTurnsTheBodyAndReplaysWhateverTheLooksDrew) {
    startRun();
    quietRocks();
    hold(true);
    auto shake = [&](int cosmeticDraws) {
        Entity& r = rock();
        frames(1);
        y(r).HPDropPre = 0;
        const float start = r.eulerAngles().z;
        sd::Random::seed(4242);
        for (int i = 0; i < cosmeticDraws; ++i) (void)sd::Random::Cosmetic::range(0.0f, 1.0f);
        y(r).BulletHit();
        std::vector<float> turns;
        float bodyTurn = 0;  // the physics body takes the turn at its next step
        for (int i = 0; i < 17; ++i) {
            frames(1);
            turns.push_back(r.eulerAngles().z - start);
            bodyTurn =
                std::max(bodyTurn, std::abs(r.getComponent<sd::RigidBody>()->rotation() - start));
        }
        EXPECT_GT(bodyTurn, 0.1f) << "the body turns with the shake";
        seconds(0.2f);  // split and gone
        return turns;
    };
    const std::vector<float> plain = shake(0);
    EXPECT_GT(*std::max_element(plain.begin(), plain.end()) -
                  *std::min_element(plain.begin(), plain.end()),
              0.2f)
        << "it shakes";
    EXPECT_EQ(shake(7), plain);
}

TEST_F(WaveMeteoriteTest, EveryNewPieceDropsHealthByChanceFragmentsIncluded) {
    startRun();
    quietRocks();
    hold(true);
    struct Case {
        float chance;
        size_t drops;  // two pieces, then one fragment
    } cases[] = {{0.0f, 0}, {1.0f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        PoolManger::ClearAll(PoolType::HPdropObject);
        Entity& r = rock();
        frames(1);
        dropChance(c.chance);
        y(r).BulletHit();
        seconds(0.35f);
        Entity& lone = rock({445, 40, 0});
        y(lone).fl(1, 0);  // a fragment still rolls before it bursts
        EXPECT_EQ(activeOf(PoolType::HPdropObject).size(), c.drops);
        quietRocks();
    }
    // The template's own chance is a quarter: about one new piece in four.
    dropChance(0.25f);
    PoolManger::ClearAll(PoolType::HPdropObject);
    int pieces = 0;
    for (int i = 0; i < 200; ++i) {
        Entity& r = rock({400.0f + (i % 20) * 3.0f, 40.0f + (i / 20) * 3.0f, 0});
        y(r).fl(1, 1);
        ++pieces;
    }
    EXPECT_NEAR(activeOf(PoolType::HPdropObject).size() / float(pieces), 0.25f, 0.08f);
}

TEST_F(WaveMeteoriteTest, AStarCapturesADriftingMeteoriteAndItOrbits) {
    startRun();
    quietRocks();
    Entity* star = activeOf(PoolType::Star).front();
    const float radius = 0.05f * star->localScale().x;
    Entity& r = rock(star->position() + Vec3{radius * 0.5f, 0, 0});
    frames(3);
    ASSERT_TRUE(y(r).isCatch);
    EXPECT_EQ(y(r).star.get(), star);
    const Vec3 c = star->position();
    const float d0 = Vec3::distance(r.position(), c);
    const float a0 = std::atan2(r.position().y - c.y, r.position().x - c.x);
    seconds(5.0f);
    const float a1 = std::atan2(r.position().y - c.y, r.position().x - c.x);
    EXPECT_NEAR(Vec3::distance(r.position(), c), d0, 0.01f);
    EXPECT_NEAR((a1 - a0) * 57.29578f, 6.0f * 5.0f, 1.0f);
    // Caught but stopped (hit), it only spins.
    y(r).isMove = false;
    const Vec3 still = r.position();
    const float turn = r.eulerAngles().z;
    seconds(1.0f);
    EXPECT_LT(Vec3::distance(r.position(), still), 1e-4f);
    EXPECT_NE(r.eulerAngles().z, turn);
}

TEST_F(WaveMeteoriteTest, HeldRunsFreezeMeteoritesButNotTheSpaceWalksSmallOnes) {
    startRun();
    quietRocks();
    Entity& r = rock();
    Entity* small = PoolManger::Release(PoolType::smallYunshi, {435, -40, 0});
    ASSERT_NE(small, nullptr);
    small->getComponent<SmallYunshi>()->initRotateAngle = {1, 0, 0};
    frames(1);
    hold(true);
    const Vec3 rockAt = r.position();
    const float rockTurn = r.eulerAngles().z;
    const Vec3 smallAt = small->position();
    seconds(1.0f);
    EXPECT_EQ(r.position(), rockAt);
    EXPECT_EQ(r.eulerAngles().z, rockTurn);
    EXPECT_GT(small->position().x - smallAt.x, 1.0f);
    hold(false);
    seconds(1.0f);
    EXPECT_NEAR(r.position().x - rockAt.x, y(r).runSpeed, 0.05f);
}

TEST_F(WaveMeteoriteTest, EveryFlightEndsByItsTimerAndAReusedMeteoriteStartsWhole) {
    startRun();
    quietRocks();
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    Entity& r = rock();
    frames(1);
    y(r).fl(1, 1);  // it was once a piece
    y(r).isMove = false;
    waves.nowYunshiNum = 3;
    r.setActive(false);
    // Handed out again, it is a whole meteorite with a fresh timer.
    Entity* again = nullptr;
    for (int i = 0; i < 30 && again != &r; ++i)
        again = PoolManger::Release(PoolType::newYunshi, {430, 40, 0});
    ASSERT_EQ(again, &r);
    EXPECT_TRUE(y(r).isMove);
    EXPECT_EQ(y(r).runRote, Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(r.localScale().x, y(r).restScale);
    EXPECT_FLOAT_EQ(y(r).restScale, 1.58f);  // field.json yunshi.scale
    seconds(y(r).autoDestroyTime - 1.0f);
    EXPECT_TRUE(r.activeSelf());
    seconds(1.1f);
    EXPECT_FALSE(r.activeSelf());
    EXPECT_LT(waves.nowYunshiNum, 3);
}

TEST_F(WaveMeteoriteTest, ASmallMeteoriteBumpingTheInnerBoundaryIsReplacedOnce) {
    startRun();
    GameManger& gm = *GameManger::instance;
    Entity* small = PoolManger::Release(PoolType::smallYunshi, {435, -40, 0});
    ASSERT_NE(small, nullptr);
    auto& s = *small->getComponent<SmallYunshi>();
    s.TouchInnerBoundary();
    s.TouchInnerBoundary();  // a second bump in the same second adds nothing
    seconds(1.05f);
    EXPECT_FALSE(small->activeSelf());
    EXPECT_EQ(activeOf(PoolType::smallYunshi).size(), 1u);
    // One put away meanwhile (the walk ended) places none.
    PoolManger::ClearAll(PoolType::smallYunshi);
    Entity* other = PoolManger::Release(PoolType::smallYunshi, {435, -40, 0});
    other->getComponent<SmallYunshi>()->TouchInnerBoundary();
    gm.SkySpaceScance();
    seconds(1.05f);
    EXPECT_TRUE(activeOf(PoolType::smallYunshi).empty());
}

}  // namespace
