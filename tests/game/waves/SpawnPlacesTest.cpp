// Where the wave director puts spawns on a point group, including waves bigger than the group.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/waves/EnemyMaveManger.h"

namespace {

using sd::Entity;
using sd::Vec3;

// A parent at the origin and `n` points on a line 3 units apart.
std::vector<Entity*> group(sd::Scene& s, int n) {
    // The returned list includes the parent at index 0, so point i stands at index i with x = 3i.
    Entity& parent = s.createEntity("组");
    for (int i = 1; i <= n; ++i) s.createEntity("点", &parent).setLocalPosition({3.0f * i, 0, 0});
    return parent.descendants(true);
}

int indexOf(const std::vector<Entity*>& points, Vec3 at) {
    for (size_t i = 0; i < points.size(); ++i)
        if (Vec3::distance(points[i]->position(), at) < 1e-4f) return static_cast<int>(i);
    // A place counts as standing on a point only within 1e-4; one moved out to a ring gives -1.
    return -1;
}

float closestPair(const std::vector<Vec3>& p) {
    // Fewer than two places leave this large start value, which passes a minimum distance check.
    float best = 1e9f;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j) best = std::min(best, Vec3::distance(p[i], p[j]));
    return best;
}

TEST(SpawnPlaces, DistinctPointsOfTheGroupNeverItsParent) {
    sd::Random::seed(3);
    sd::Scene s("places");
    const auto points = group(s, 9);
    for (int round = 0; round < 50; ++round) {
        const auto at = EnemyMaveManger::drawPlaces(points, 10, 8, 6);
        ASSERT_EQ(at.size(), 6u);
        std::set<int> used;
        for (Vec3 p : at) {
            const int i = indexOf(points, p);
            // Index 0 is the parent, so a lower bound of 1 rejects both a spawn on the parent and
            // one that is on no point.
            EXPECT_GE(i, 1);
            EXPECT_LE(i, 9);
            used.insert(i);
        }
        EXPECT_EQ(used.size(), 6u);
    }
}

TEST(SpawnPlaces, MoreSpawnsThanPointsGoRoundAgainFurtherOut) {
    sd::Random::seed(4);
    sd::Scene s("places");
    // Spawns beyond the available points must stand off them: 15 on 8 drawn points leaves 7 beside
    // them, and 5 on 3 points leaves 2. With no points the parent serves instead, holding one
    // spawn with two around it.
    struct Case {
        const char* name;
        int points, rangeMax, draw, use;
        size_t onPoints;  // spawns standing exactly on a group point
    } cases[] = {
        {"fifteen on the eight drawn refill points", 9, 10, 8, 15, 8},
        {"a group smaller than its draw", 3, 10, 8, 5, 3},
        {"a group with its parent only", 0, 10, 8, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a new group at the same coordinates in the same scene; the checks stay
        // separate because they search only this list.
        const auto points = group(s, c.points);
        const auto at = EnemyMaveManger::drawPlaces(points, c.rangeMax, c.draw, c.use);
        ASSERT_EQ(at.size(), static_cast<size_t>(c.use));
        size_t on = 0;
        for (Vec3 p : at) on += indexOf(points, p) >= 0 ? 1 : 0;
        EXPECT_EQ(on, c.onPoints);
        EXPECT_GT(closestPair(at), 1.0f) << "no two spawns on one spot";
        for (Vec3 p : at) {
            float nearest = 1e9f;
            for (Entity* e : points) nearest = std::min(nearest, Vec3::distance(e->position(), p));
            // Three spawns around a lone parent reach the second extra round, so the limit is
            // twice the ring distance, with a little room for float error.
            EXPECT_LE(nearest, EnemyMaveManger::kReuseRing * 2 + 1e-3f) << "still by its point";
        }
    }
    // Without even a parent there is nowhere to put the four spawns, so the result is empty.
    EXPECT_TRUE(EnemyMaveManger::drawPlaces({}, 10, 8, 4).empty());
}

}  // namespace
