// The sector map in the real game scene: what createMap places and where, the stars' sizes,
// and the path-finding graph round the patches.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/nav/NavGrid.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "game/flow/PoolManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "game/waves/MapManger.h"
#include "tests/scene/EnemySceneTest.h"

namespace {

using enemytest::EnemySceneTest;
using sd::Entity;
using sd::Vec3;

// Checks the sector map by loading the real game scene under fixed random seeds and reading back
// what stands in it. Placement is judged by matching the position of each active pooled object
// against the point groups held by the map manager, so no test needs to know which point was
// drawn. The last test works on a started run instead: it queries the path grid beside one patch,
// then clears the map and queries the same spot again.
constexpr PoolType kPatches[] = {PoolType::Patch1, PoolType::Patch2, PoolType::Patch3,
                                 PoolType::Patch4};

class MapSectorTest : public EnemySceneTest {
protected:
    // Index of the group point an Entity stands on (-1: none).
    static int pointIndex(const Entity& e, const std::vector<Entity*>& group) {
        // A match is closeness within 0.001 units, not identity, and the first such point wins.
        // Callers expect at least 1, which rejects both -1 (on no point) and 0, the group's
        // parent.
        for (size_t i = 0; i < group.size(); ++i)
            if (Vec3::distance(e.position(), group[i]->position()) < 1e-3f)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(MapSectorTest, SevenStarsNineteenPatchesAndFiveBackgroundStarsNeverOnAParent) {
    std::set<PoolType> kindsSeen;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Seeding comes before the load so that the draws made while the scene starts are
        // repeatable.
        sd::Random::seed(seed);
        writeProfile(true);
        load("SampleScene");
        frames(1);
        MapManger& map = *MapManger::instance;
        ASSERT_GE(map.starPoints.size(), 10u);
        ASSERT_GE(map.patchPoints.size(), 29u);
        ASSERT_GE(map.starBackPoints.size(), 40u);
        ASSERT_GE(map.signalPoints.size(), 2u);

        const auto stars = activeOf(PoolType::Star);
        EXPECT_EQ(stars.size(), 7u);
        for (Entity* s : stars) EXPECT_GE(pointIndex(*s, map.starPoints), 1);
        const auto backs = activeOf(PoolType::StarBack);
        EXPECT_EQ(backs.size(), 5u);
        for (Entity* b : backs) EXPECT_GE(pointIndex(*b, map.starBackPoints), 1);
        size_t patches = 0;
        // Holds distinct indices: two patches sharing a point would leave 18 here against a count
        // of 19.
        std::set<int> patchPlaces;
        for (PoolType kind : kPatches) {
            for (Entity* p : activeOf(kind)) {
                const int at = pointIndex(*p, map.patchPoints);
                EXPECT_GE(at, 1);
                patchPlaces.insert(at);
                kindsSeen.insert(kind);
                ++patches;
            }
        }
        EXPECT_EQ(patches, 19u);
        EXPECT_EQ(patchPlaces.size(), 19u) << "one patch a point";
        EXPECT_TRUE(map.pathGraph->activeSelf());
    }
    // Kinds are gathered over all three seeds, so a single map may lack one.
    EXPECT_EQ(kindsSeen.size(), 4u) << "each patch draws its kind";
}

TEST_F(MapSectorTest, AStarTakesOneOfFourSizes) {
    std::set<float> sizes;
    for (unsigned seed : {4u, 5u}) {
        sd::Random::seed(seed);
        writeProfile(true);
        load("SampleScene");
        frames(1);
        for (Entity* s : activeOf(PoolType::Star)) {
            const float x = s->localScale().x;
            // Exact comparison works because all four sizes are exactly representable as floats.
            EXPECT_TRUE(x == 21.5f || x == 25.0f || x == 18.0f || x == 16.0f) << x;
            EXPECT_EQ(s->localScale().y, x);
            sizes.insert(x);
        }
    }
    EXPECT_GE(sizes.size(), 3u);
}

TEST_F(MapSectorTest, ThePathGraphRoutesRoundThePatchesUntilTheyAreCleared) {
    startRun();
    auto* grid = MapManger::instance->pathGraph->getComponent<sd::NavGrid>();
    ASSERT_NE(grid, nullptr);
    Entity* patch = nullptr;
    // There is no break, so the last kind with an active patch supplies the one tested.
    for (PoolType kind : kPatches)
        if (auto list = activeOf(kind); !list.empty()) patch = list.front();
    ASSERT_NE(patch, nullptr);
    const sd::Vec2 c{patch->position().x, patch->position().y};
    EXPECT_FALSE(grid->isWalkableAt(c));
    // A path from one side of the patch to the other never crosses its collider.
    const sd::Vec2 from = c + sd::Vec2{-3.5f, 0};
    // The ends lie level with the centre, 3.5 units to each side, so a straight line would run
    // through the patch: a centre at x = 2 gives -1.5 and 5.5.
    const sd::Vec2 to = c + sd::Vec2{3.5f, 0};
    const sd::NavPath path = grid->findPath(from, to);
    ASSERT_FALSE(path.empty());
    const sd::Bounds box = patch->getComponent<sd::Collider>()->bounds();
    for (size_t i = 1; i < path.points.size(); ++i)
        for (int k = 0; k <= 20; ++k) {
            // Each segment is sampled at 21 points, both ends included; k = 5 is a quarter of the
            // way. Touching the edge of the box is allowed.
            const sd::Vec2 p =
                path.points[i - 1] + (path.points[i] - path.points[i - 1]) * (k / 20.0f);
            EXPECT_FALSE(p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y);
        }
    // The collection wave clears the patches; the graph is baked again without them.
    MapManger::instance->clearMap();
    MapManger::instance->createSignalMap();
    frames(1);
    // Uses the centre copied earlier, not the patch, which has been cleared by now.
    EXPECT_TRUE(grid->isWalkableAt(c));
}

}  // namespace
