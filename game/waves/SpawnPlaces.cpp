#include "game/waves/SpawnPlaces.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Entity.h"
#include "game/flow/RandomUtils.h"

using sd::Entity;
using sd::Vec3;

std::vector<Vec3> SpawnPlaces::draw(const std::vector<Entity*>& points, int rangeMax, int drawCount,
                                    int useCount) {
    std::vector<Vec3> out;
    if (useCount <= 0 || points.empty()) return out;
    // Indices 1 .. top: what the draw's range allows and the group really has.
    const int top = std::min(rangeMax, static_cast<int>(points.size())) - 1;
    std::vector<int> picks;
    if (top >= 1) picks = RandomUtils::rangeNums(0, top + 1, std::min(drawCount, top));
    if (picks.empty()) picks.push_back(0);  // a group with its parent only
    const int n = static_cast<int>(picks.size());
    for (int k = 0; k < useCount; ++k) {
        Vec3 at = points[static_cast<size_t>(picks[static_cast<size_t>(k % n)])]->position();
        if (const int round = k / n; round > 0) {
            const float a = 2.4f * static_cast<float>(round);  // about 137 degrees a round
            at = at + Vec3{std::cos(a), std::sin(a), 0} * (kReuseRing * static_cast<float>(round));
        }
        out.push_back(at);
    }
    return out;
}
