// Overlap and ray queries on layer masks, and the layer collision matrix.
#include <gtest/gtest.h>

#include "tests/unit/physics/PhysicsTestSupport.h"

using namespace sd;
using Names = std::vector<std::string>;

namespace {

// Builds small scenes through the physics fixture and checks which colliders the world reports.
// Queries are filtered by layer mask, trigger setting and active state; overlap results come in
// creation order, ray hits by distance. The last two tests turn layer pairs off in the collision
// matrix and read the effect through isTouching or the event log, in both cases after a step.
// Layers are defined by name first, and the returned index is used from then on.
class QueryAndLayerTest : public test::PhysicsFixture {
protected:
    // Keeps the order of the query result, so comparing with an expected list checks the order as
    // well as the members.
    Names names(const std::vector<Collider*>& cs) {
        Names out;
        for (Collider* c : cs) out.push_back(c->entity().name());
        return out;
    }
};

TEST_F(QueryAndLayerTest, OverlapQueriesFilterByMaskAndListInCreationOrder) {
    const int player = PhysicsLayers::define("Player");
    const int enemy = PhysicsLayers::define("emeny");
    ASSERT_EQ(PhysicsLayers::define("Player"), player);  // defining twice gives the same index
    // Created in this order; the farthest first, so distance order would differ.
    Entity& farEnemy =
        make("far enemy", {.position = {3, 0}, .withBody = false, .radius = 0.5f, .layer = enemy});
    make("ship", {.position = {0, 0}, .radius = 0.5f, .layer = player});
    make("near enemy", {.position = {1, 0}, .radius = 0.5f, .trigger = true, .layer = enemy});
    make("rock", {.position = {2, 0}, .withBody = false, .radius = 0.5f});
    // Well inside the query circle used below: about 1.8 from its centre at (1.5, 0), where 2.2 +
    // 0.5 is the reach. Only its layer keeps it out of the default mask, and kAllLayers brings it
    // back.
    make("hidden", {.position = {0, 1},
                    .withBody = false,
                    .radius = 0.5f,
                    .layer = PhysicsLayers::kIgnoreRaycast});
    // 7.5 from the query centre, so it stays out although its layer is in the enemy mask.
    make("outside", {.position = {9, 0}, .withBody = false, .radius = 0.5f, .layer = enemy});
    // Re-registering the oldest one last must not change its place in the order.
    farEnemy.setActive(false);
    farEnemy.setActive(true);

    struct Case {
        std::uint32_t mask;
        QueryTriggers triggers;
        Names expected;
    };
    const std::uint32_t enemyMask = PhysicsLayers::mask({"emeny"});
    for (const Case& c : {
             Case{PhysicsLayers::kDefaultQueryMask,
                  QueryTriggers::Include,
                  {"far enemy", "ship", "near enemy", "rock"}},
             Case{PhysicsLayers::kAllLayers,
                  QueryTriggers::Include,
                  {"far enemy", "ship", "near enemy", "rock", "hidden"}},
             Case{enemyMask, QueryTriggers::Include, {"far enemy", "near enemy"}},
             Case{enemyMask, QueryTriggers::Ignore, {"far enemy"}},
             Case{PhysicsLayers::mask({"Player", "Default"}),
                  QueryTriggers::Include,
                  {"ship", "rock"}},
             Case{PhysicsLayers::mask({"no such layer"}), QueryTriggers::Include, {}},
         }) {
        EXPECT_EQ(names(world().overlapCircleAll({1.5f, 0}, 2.2f, c.mask, c.triggers)), c.expected)
            << "mask " << c.mask;
        // The single-result query must agree with the list: it returns the oldest match, not the
        // closest, and null when nothing matches.
        Collider* first = world().overlapCircle({1.5f, 0}, 2.2f, c.mask, c.triggers);
        EXPECT_EQ(first ? first->entity().name() : "", c.expected.empty() ? "" : c.expected[0]);
    }
}

TEST_F(QueryAndLayerTest, QueriesSkipDisabledAndInactiveColliders) {
    Entity& a = make("a", {.position = {0, 0}, .withBody = false, .radius = 1.0f});
    Entity& b = make("b", {.position = {0, 0}, .radius = 1.0f});
    EXPECT_EQ(names(world().overlapPointAll({0, 0})), (Names{"a", "b"}));
    // Two separate ways to drop out of queries: the collider alone is disabled on one entity,
    // while the other is deactivated as a whole.
    collider(a).setEnabled(false);
    b.setActive(false);
    EXPECT_TRUE(world().overlapPointAll({0, 0}).empty());
    b.setActive(true);
    // Reactivating the second entity brings its collider back; the first stays out because its
    // collider is still disabled.
    EXPECT_EQ(names(world().overlapPointAll({0, 0})), (Names{"b"}));
}

TEST_F(QueryAndLayerTest, ShapesFollowRotationScaleAndConcaveOutlines) {
    // A 4 x 0.5 box turned by 90 degrees stands upright.
    Entity& bar =
        make("bar", {.position = {0, 0}, .withBody = false, .radius = 0, .box = {4, 0.5f}});
    bar.setEulerAngles({0, 0, 90});
    // Upright, the box reaches 2 up and down but only 0.25 sideways. If the rotation were ignored,
    // both of these results would be reversed.
    EXPECT_EQ(world().overlapPoint({0, 1.8f}), &collider(bar));
    EXPECT_EQ(world().overlapPoint({1.8f, 0}), nullptr);
    bar.setActive(false);

    // An L outline: the notch is empty, both arms are solid.
    Entity& l = scene().createEntity("L");
    l.setPosition({10, 0, 0});
    l.setLocalScale({2, 2, 1});
    auto& poly = l.addComponent<PolygonCollider>(
        std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // An L has an inward corner, so no single convex piece can cover it without filling the notch.
    EXPECT_GE(poly.convexPieces().size(), 2u);
    // World points map back as (x - 10) / 2 and y / 2: (13.5, 1.0) is local (1.75, 0.5) in the
    // lower arm, and (13.5, 3.5) is local (1.75, 1.75) in the notch.
    EXPECT_EQ(world().overlapPoint({13.5f, 1.0f}), &poly);    // lower arm (scaled by 2)
    EXPECT_EQ(world().overlapPoint({11.0f, 3.5f}), &poly);    // upper arm
    EXPECT_EQ(world().overlapPoint({13.5f, 3.5f}), nullptr);  // the notch
    // A flat outline gives no shape rather than a wrong one.
    poly.setPoints({{0, 0}, {1, 0}, {2, 0}});
    // The circle spans x from 9 to 15 and the flattened outline would lie at x 10 to 14 on its
    // axis, so any leftover shape would be found.
    EXPECT_EQ(world().overlapCircle({12, 0}, 3.0f), nullptr);
    EXPECT_FALSE(poly.isSimulated());
}

TEST_F(QueryAndLayerTest, RaycastFindsTheNearestHitOnTheMask) {
    const int wallLayer = PhysicsLayers::define("wall");
    make("far",
         {.position = {6, 0}, .withBody = false, .radius = 0, .box = {1, 4}, .layer = wallLayer});
    make("near", {.position = {3, 0}, .withBody = false, .radius = 0, .box = {1, 4}});
    make("start", {.position = {0, 0}, .withBody = false, .radius = 1.0f});
    // The direction has length 2 on purpose. The near box starts at x = 2.5 and the distance must
    // be 2.5 in world units, not 1.25 multiples of the direction.
    auto hit = world().raycast({0, 0}, {2, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->entity().name(), "near");  // the circle around the origin is skipped
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    // The near box is on another layer, so the ray passes through it to the wall behind.
    auto masked = world().raycast({0, 0}, {1, 0}, 10.0f, PhysicsLayers::maskOf(wallLayer));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->entity().name(), "far");
    EXPECT_FALSE(world().raycast({0, 0}, {1, 0}, 2.0f));  // too short
    // Starting outside the circle, the ray now hits it too: entries at distances 4, 7.5 and 11.5.
    // The boxes were created far first, so this order comes from distance, not from creation.
    auto all = world().raycastAll({-5, 0}, {1, 0}, 20.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->entity().name(), "start");
    EXPECT_EQ(all[2].collider->entity().name(), "far");
    EXPECT_FALSE(world().raycast({0, 0}, {0, 0}, 10.0f));  // no direction, no hit
}

TEST_F(QueryAndLayerTest, CollisionMatrixDecidesWhichPairsTouch) {
    const int ship = PhysicsLayers::define("Player");
    const int bullet = PhysicsLayers::define("bullet");
    const int enemy = PhysicsLayers::define("emeny");
    // Set in one order only; the second case below tests the pair swapped, so the matrix has to be
    // symmetric.
    PhysicsLayers::setCollision(ship, bullet, false);
    PhysicsLayers::setCollision(bullet, bullet, false);
    struct Case {
        int layerA, layerB;
        bool triggerA;
        bool touching;
    };
    int n = 0;
    for (Case c : {Case{ship, bullet, false, false}, Case{bullet, ship, true, false},
                   Case{bullet, bullet, true, false}, Case{bullet, enemy, true, true},
                   Case{ship, enemy, false, true}, Case{enemy, enemy, false, true}}) {
        // Each pair gets its own spot 10 units along, out of reach of the pairs left over from
        // earlier rounds. Within a pair the centres are 0.5 apart and the radii add up to 1, so
        // only the layers can keep them from touching.
        const float x = 10.0f * n++;
        Entity& a = make(
            "a", {.position = {x, 0}, .radius = 0.5f, .trigger = c.triggerA, .layer = c.layerA});
        Entity& b = make("b", {.position = {x + 0.5f, 0}, .radius = 0.5f, .layer = c.layerB});
        step();
        EXPECT_EQ(world().isTouching(collider(a), collider(b)), c.touching)
            << PhysicsLayers::layerToName(c.layerA) << " / "
            << PhysicsLayers::layerToName(c.layerB);
    }
    EXPECT_FALSE(PhysicsLayers::collides(ship, bullet));
    EXPECT_EQ(PhysicsLayers::collisionMask(bullet) & PhysicsLayers::maskOf(ship), 0u);
}

TEST_F(QueryAndLayerTest, ChangingTheMatrixOrALayerWhileTouchingEndsTheContact) {
    const int a = PhysicsLayers::define("a");
    const int b = PhysicsLayers::define("b");
    Entity& x = make("x", {.position = {0, 0}, .radius = 0.5f, .trigger = true, .layer = a});
    Entity& y = make("y", {.position = {0.5f, 0}, .radius = 0.5f, .layer = b});
    step();
    ASSERT_TRUE(world().isTouching(collider(x), collider(y)));
    // Empties the log of the enter events, so the next comparison sees only what the matrix change
    // causes.
    takeLog();
    PhysicsLayers::setCollision(a, b, false);
    step();
    // Neither entity moved away, yet both sides must hear that the contact ended.
    EXPECT_EQ(takeLog(), (Names{"x trigger- y", "y trigger- x"}));
    y.setLayer(a);  // a and a still collide
    step();
    EXPECT_EQ(takeLog(), (Names{"x trigger+ y", "y trigger+ x"}));
}

}  // namespace
