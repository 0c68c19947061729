// The grid baked from colliders, paths on it, and agents following them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

class NavigationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PhysicsLayers::reset();
        obstacleLayer = PhysicsLayers::define("obstacle");
        scene = &makeScene();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PhysicsLayers::reset();
    }

    Entity& wall(Vec2 center, Vec2 size, int layer = -1) {
        Entity& e = scene->createEntity("wall");
        e.setLayer(layer < 0 ? obstacleLayer : layer);
        e.setPosition({center.x, center.y, 0});
        e.addComponent<BoxCollider>(size);
        return e;
    }
    // A vertical wall at x = 0 from y = -6 to 6 with an opening [gapLow, gapHigh].
    void wallWithGap(float gapLow, float gapHigh) {
        wall({0, (-6.0f + gapLow) * 0.5f}, {1, gapLow + 6.0f});
        wall({0, (gapHigh + 6.0f) * 0.5f}, {1, 6.0f - gapHigh});
    }
    NavGrid& grid(NavGrid::Settings s = {}) {
        s.size = {20, 12};
        if (s.obstacleLayers == 0) s.obstacleLayers = PhysicsLayers::maskOf(obstacleLayer);
        gridEntity = &scene->createEntity("graph");
        return gridEntity->addComponent<NavGrid>(s);
    }
    NavFollower& agent(Vec2 at, float speed = 4.0f) {
        Entity& e = scene->createEntity("agent");
        e.setPosition({at.x, at.y, 0});
        auto& f = e.addComponent<NavFollower>();
        f.maxSpeed = speed;
        f.rotationSpeed = 100000.0f;
        return f;
    }
    // Walks the path in small steps: every point lies in a walkable cell, off every obstacle.
    void expectClear(NavGrid& g, const NavPath& p) {
        ASSERT_GE(p.points.size(), 2u);
        for (size_t i = 1; i < p.points.size(); ++i)
            for (float t = 0; t <= 1.0f; t += 0.02f) {
                Vec2 q = Vec2::lerp(p.points[i - 1], p.points[i], t);
                EXPECT_TRUE(g.isWalkableAt(q)) << q.x << "," << q.y;
                EXPECT_EQ(
                    PhysicsWorld::of(*scene).overlapPoint(q, PhysicsLayers::maskOf(obstacleLayer)),
                    nullptr);
            }
    }

    Scene* scene = nullptr;
    Entity* gridEntity = nullptr;
    int obstacleLayer = 0;
};

TEST_F(NavigationTest, PathGoesAroundAnObstacleWithoutEnteringBlockedCells) {
    wallWithGap(4.0f, 6.0f);  // open only at the top
    for (bool smooth : {false, true}) {
        NavGrid::Settings s;
        s.smoothPaths = smooth;
        NavGrid& g = grid(s);
        NavPath p = g.findPath({-6, 0}, {6, 0});
        EXPECT_TRUE(p.complete);
        EXPECT_EQ(p.points.front(), (Vec2{-6, 0}));
        EXPECT_EQ(p.points.back(), (Vec2{6, 0}));
        expectClear(g, p);
        float top = -100;
        for (Vec2 q : p.points) top = std::max(top, q.y);
        EXPECT_GT(top, 4.0f);  // it went over the wall's end
        if (smooth) {
            EXPECT_LE(p.points.size(), 5u);  // corners only
        }
        gridEntity->setActive(false);
    }
}

TEST_F(NavigationTest, GapNarrowerThanACellIsClosed) {
    struct Case {
        float low, high;
        bool open;
    };
    // Cells are 0.5 wide; gaps on and between cell lines.
    for (Case c : {Case{0.0f, 0.4f, false}, Case{0.05f, 0.5f, false}, Case{-0.2f, 0.2f, false},
                   Case{-0.75f, 0.75f, true}}) {
        makeScene({}, "Gap");
        scene = SceneManager::active();
        wallWithGap(c.low, c.high);
        NavGrid& g = grid();
        NavPath p = g.findPath({-6, 0}, {6, 0});
        EXPECT_EQ(p.complete, c.open) << c.low << ".." << c.high;
        if (c.open) {
            expectClear(g, p);
        } else {
            EXPECT_LT(p.points.back().x, 0.0f);  // stops on the near side
        }
    }
}

TEST_F(NavigationTest, BakedWhenActivatedAndAgainOnRebuild) {
    NavGrid& g = grid();
    gridEntity->setActive(false);
    Entity& w = wall({0, 0}, {2, 2});
    wall({5, 0}, {2, 2}, PhysicsLayers::kDefault);  // not an obstacle layer
    Entity& t = wall({-5, 0}, {2, 2});
    t.getComponent<BoxCollider>()->setIsTrigger(true);  // triggers do not block by default
    gridEntity->setActive(true);
    frames(1);
    ASSERT_TRUE(g.isBuilt());
    EXPECT_FALSE(g.isWalkableAt({0, 0}));
    EXPECT_TRUE(g.isWalkableAt({5, 0}));
    EXPECT_TRUE(g.isWalkableAt({-5, 0}));
    EXPECT_TRUE(g.isWalkableAt({3, 3}));
    w.setPosition({3, 3, 0});
    frames(1);
    EXPECT_FALSE(g.isWalkableAt({0, 0}));  // not rebaked by itself
    g.rebuild();
    EXPECT_TRUE(g.isWalkableAt({0, 0}));
    EXPECT_FALSE(g.isWalkableAt({3, 3}));
    EXPECT_EQ(g.columns(), 40);
    EXPECT_EQ(g.rows(), 24);
}

// Every cell is blocked exactly when a circle of obstacleRadius at its centre overlaps an
// obstacle: turned boxes, circles, shapes reaching in over the edge, triggers and other layers.
TEST_F(NavigationTest, EveryCellIsBakedAsItsOwnQueryWouldSay) {
    struct Case {
        const char* what;
        bool triggersBlock;
        float radius;
    };
    for (Case c : {Case{"defaults", false, -1.0f}, Case{"triggers block", true, -1.0f},
                   Case{"a wide radius", false, 0.9f}}) {
        makeScene({}, "Bake");
        scene = SceneManager::active();
        wall({-4, 2}, {3, 1}).setEulerAngles({0, 0, 30});
        wall({9.8f, 0}, {2, 3});    // reaches in over the right edge
        wall({0, -6.2f}, {30, 0.5f});  // along the bottom edge, mostly outside
        wall({14, 0}, {1, 1});      // outside the grid altogether
        Entity& round = scene->createEntity("rock");
        round.setLayer(obstacleLayer);
        round.setPosition({3, 3, 0});
        round.addComponent<CircleCollider>(1.3f);
        wall({-7, -3}, {2, 2}).getComponent<BoxCollider>()->setIsTrigger(true);
        wall({6, -3}, {2, 2}, PhysicsLayers::kDefault);  // not an obstacle layer
        NavGrid::Settings s;
        s.triggersBlock = c.triggersBlock;
        s.obstacleRadius = c.radius;
        NavGrid& g = grid(s);
        frames(1);
        ASSERT_TRUE(g.isBuilt());
        const float r = c.radius >= 0 ? c.radius : g.settings().cellSize * 0.5f;
        int blocked = 0;
        for (int y = 0; y < g.rows(); ++y)
            for (int x = 0; x < g.columns(); ++x) {
                const bool hit = PhysicsWorld::of(*scene).overlapCircle(
                                     g.cellCenter(x, y), r, PhysicsLayers::maskOf(obstacleLayer),
                                     c.triggersBlock ? QueryTriggers::Include
                                                     : QueryTriggers::Ignore) != nullptr;
                EXPECT_EQ(g.isWalkable(x, y), !hit) << c.what << " cell " << x << "," << y;
                blocked += hit;
            }
        EXPECT_GT(blocked, 20) << c.what;
    }
}

TEST_F(NavigationTest, FollowerArrivesAlongAClearPathAtItsSpeedFacingItsWay) {
    wallWithGap(4.0f, 6.0f);
    NavGrid& g = grid();
    NavFollower& f = agent({-6, 0}, 4.0f);
    f.setDestination({6, 0});
    Entity& e = f.entity();
    Vec2 last = e.position().xy();
    int guard = 0, offHeading = 0;
    while (!f.reachedEndOfPath() && guard++ < 600) {
        frames(1);
        const Vec2 now = e.position().xy();
        EXPECT_TRUE(g.isWalkableAt(now)) << now.x << "," << now.y;
        EXPECT_LE(Vec2::distance(now, last), 4.0f * Time::deltaTime() + 1e-4f);
        if (Vec2::distance(now, last) > 1e-3f) {
            // +y points along the way it moves (a frame that rounds a corner blends two ways).
            const Vec2 heading = (now - last).normalized();
            EXPECT_GT(Vec2::dot(e.up().xy(), heading), 0.7f);
            if (Vec2::dot(e.up().xy(), heading) < 0.999f) ++offHeading;
        }
        last = now;
    }
    ASSERT_TRUE(f.reachedEndOfPath());
    EXPECT_LE(offHeading, static_cast<int>(f.path().points.size()));
    EXPECT_LE(f.remainingDistance(), f.endReachedDistance);
    EXPECT_NEAR(Vec2::distance(e.position().xy(), {6, 0}), f.endReachedDistance, 1e-3f);
    EXPECT_EQ(f.desiredVelocity(), Vec2{});
    const Vec3 rest = e.position();
    frames(10);
    EXPECT_EQ(e.position(), rest);
    // The route over the wall is longer than the straight 12 units it could not take.
    EXPECT_GT(static_cast<float>(guard) * Time::frameDuration() * 4.0f, 12.5f);
}

TEST_F(NavigationTest, MovementAndTurningSwitches) {
    grid();
    struct Case {
        bool canMove, canRotate;
        bool moves, turns;
    };
    for (Case c : {Case{false, true, false, false}, Case{true, false, true, false},
                   Case{true, true, true, true}}) {
        NavFollower& f = agent({0, -3}, 2.0f);
        f.rotationSpeed = 90.0f;
        f.canMove = c.canMove;
        f.canRotate = c.canRotate;
        f.setDestination({8, -3});  // to its right: it faces +y and must turn
        seconds(0.5f);
        Entity& e = f.entity();
        EXPECT_EQ(e.position().x > 0.5f, c.moves) << c.canMove << c.canRotate;
        const float turned = std::fabs(math::deltaAngle(0.0f, e.eulerAngles().z));
        EXPECT_EQ(turned > 1.0f, c.turns) << c.canMove << c.canRotate;
        // The turn is limited to 90 degrees per second.
        EXPECT_LE(turned, 90.0f * 0.5f + 2.0f);
        EXPECT_GT(f.remainingDistance(), 0.0f);
        e.setActive(false);
    }
}

TEST_F(NavigationTest, PathsRefreshAtTheRateAndFollowTheTarget) {
    grid();
    NavFollower& f = agent({-8, 0}, 1.0f);
    f.repathRate = 0.5f;
    auto& seeker = f.entity().addComponent<NavSeeker>();
    Entity& target = scene->createEntity("ship");
    target.setPosition({8, 0, 0});
    f.entity().addComponent<NavDestinationSetter>().setTarget(&target);
    frames(1);
    EXPECT_EQ(seeker.searchCount(), 1);  // at once when the destination first comes
    target.setPosition({8, 4, 0});
    seconds(2.0f);
    EXPECT_GE(seeker.searchCount(), 4);
    EXPECT_LE(seeker.searchCount(), 5);
    EXPECT_EQ(f.path().points.back(), (Vec2{8, 4}));
    EXPECT_EQ(f.destination(), (Vec2{8, 4}));
    f.canSearch = false;
    const int searches = seeker.searchCount();
    target.setPosition({0, -5, 0});
    seconds(1.5f);
    EXPECT_EQ(seeker.searchCount(), searches);
    EXPECT_EQ(f.path().points.back(), (Vec2{8, 4}));  // still the old path
    EXPECT_EQ(f.destination(), (Vec2{0, -5}));
}

TEST_F(NavigationTest, UnreachableTargetLeadsToTheClosestReachableCell) {
    // A closed box around (6, 0).
    wall({6, 2}, {4, 1});
    wall({6, -2}, {4, 1});
    wall({4, 0}, {1, 5});
    wall({8, 0}, {1, 5});
    grid();
    NavFollower& f = agent({-6, 0}, 6.0f);
    f.setDestination({6, 0});
    seconds(5.0f);
    EXPECT_FALSE(f.path().complete);
    EXPECT_TRUE(f.reachedEndOfPath());
    // Waiting at the wall, on the side facing the target: the last free cell's centre is at
    // x = 2.75 (cells within half a cell of the wall at 3.5 are blocked).
    EXPECT_NEAR(f.entity().position().x, 2.75f, 0.25f);
    EXPECT_NEAR(f.entity().position().y, 0.0f, 0.3f);
}

TEST_F(NavigationTest, FollowerWithABodyDrivesItsVelocity) {
    wallWithGap(4.0f, 6.0f);
    grid();
    NavFollower& f = agent({-6, 0}, 4.0f);
    Entity& e = f.entity();
    auto& rb = e.addComponent<RigidBody>();
    rb.setFreezeRotation(true);
    e.addComponent<CircleCollider>(0.2f);
    f.setDestination({6, 0});
    seconds(0.3f);
    EXPECT_NEAR(rb.velocity().length(), 4.0f, 1e-3f);
    f.canMove = false;
    seconds(0.1f);
    EXPECT_EQ(rb.velocity(), Vec2{});  // stopped once movement is switched off
    const Vec3 held = e.position();
    seconds(0.3f);
    EXPECT_EQ(e.position(), held);
    f.canMove = true;
    seconds(8.0f);
    EXPECT_TRUE(f.reachedEndOfPath());
    EXPECT_LT(Vec2::distance(e.position().xy(), {6, 0}), f.endReachedDistance + 0.05f);
    EXPECT_EQ(rb.velocity(), Vec2{});
}

}  // namespace

TEST_F(NavigationTest, ACrowdsSearchesShareAPerFrameBudgetAndAllFollowSoon) {
    // Forty agents whose first searches fall due together, each a long detour through the
    // gap: the frame's budget of cells takes the first few, the rest come in the next frames,
    // and every one has a path before long (none starves behind the others).
    wallWithGap(4.0f, 6.0f);
    NavGrid::Settings s;
    s.cellSize = 0.25f;  // a fine grid: each search expands several hundred cells
    grid(s);
    std::vector<NavFollower*> crowd;
    for (int i = 0; i < 40; ++i) {
        NavFollower& f = agent({-8.0f, -5.0f + 0.25f * static_cast<float>(i)}, 0.0f);
        f.setDestination({8, -5});
        crowd.push_back(&f);
    }
    frames(1);
    NavSystem& nav = NavSystem::of(*scene);
    EXPECT_GE(nav.searchesThisFrame(), 1);
    EXPECT_LT(nav.searchesThisFrame(), 40) << "the budget held the rest back";
    int searched = nav.searchesThisFrame(), framesTaken = 1;
    while (searched < 40 && framesTaken < 60) {
        frames(1);
        searched += nav.searchesThisFrame();
        ++framesTaken;
    }
    EXPECT_EQ(searched, 40);
    EXPECT_LT(framesTaken, 30) << "within the repath interval";
    for (NavFollower* f : crowd) EXPECT_FALSE(f->path().points.empty());
}
