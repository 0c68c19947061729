/*
 * Furnishes the field from the pool and later turns it into the setting of a collection wave.
 * start reads the point groups before createMap draws from them. For a collection wave
 * EnemyMaveManger::bossScane calls clearMap and then createSignalMap, whose returned entity it
 * searches for guard points.
 */
#include "game/waves/MapManger.h"

#include <algorithm>

#include "engine/scene/Entity.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/waves/SpawnPlaces.h"
#include "game/flow/RandomUtils.h"

using sd::Entity;
using sd::Vec3;

MapManger* MapManger::instance = nullptr;

namespace {
std::vector<Entity*> group(Entity* parent) {
    return parent ? parent->descendants(true) : std::vector<Entity*>{};
}

// The first `n` of the drawn places of a group.
std::vector<Vec3> firstPlaces(const std::vector<Entity*>& points, int rangeMax, int drawCount,
                              int n) {
    // Draws the larger number and keeps the head of the result: for the stars 8 places are drawn
    // and 7 kept. A shorter result is returned as it is.
    auto places = SpawnPlaces::draw(points, rangeMax, drawCount, drawCount);
    if (static_cast<int>(places.size()) > n) places.resize(static_cast<size_t>(n));
    return places;
}
}  // namespace

void MapManger::start() {
    starPoints = group(starPoint);
    patchPoints = group(patchPoint);
    signalPoints = group(signalPoint);
    starBackPoints = group(starBackPoint);
    createMap();
}

void MapManger::createMap() {
    // More indices are drawn than used, as the groups are laid out for.
    const auto stars = firstPlaces(starPoints, 10, 8, kStars);
    const auto backs = firstPlaces(starBackPoints, 40, 32, kBackStars);
    const auto patches = firstPlaces(patchPoints, 29, 20, kPatches);
    for (const Vec3& at : stars) PoolManger::Release(PoolType::Star, at);
    static constexpr PoolType kinds[] = {PoolType::Patch1, PoolType::Patch2, PoolType::Patch3,
                                         PoolType::Patch4};
    // The kind is drawn anew for each patch, so the four kinds need not appear equally often.
    for (const Vec3& at : patches) PoolManger::Release(kinds[RandomUtils::random(0, 4)], at);
    for (const Vec3& at : backs) PoolManger::Release(PoolType::StarBack, at);
    // Comes last because the graph bakes when it is switched on, and the patches must be standing
    // by then.
    if (pathGraph) pathGraph->setActive(true);
}

void MapManger::clearMap() {
    // The signal point's kind is not in this list, so a signal placed earlier is not put away
    // here.
    for (PoolType t :
         {PoolType::Star, PoolType::Patch1, PoolType::Patch2, PoolType::Patch3, PoolType::Patch4})
        PoolManger::ClearAll(t);
}

Entity* MapManger::createSignalMap() {
    // Switched off and on, the graph bakes again: the cleared patches no longer block it.
    if (pathGraph) {
        pathGraph->setActive(false);
        pathGraph->setActive(true);
    }
    // The graph has been baked again even when there is no place for a signal; the caller must
    // cope with null.
    if (signalPoints.empty()) return nullptr;
    const int top = std::min(2, static_cast<int>(signalPoints.size()));
    Entity* signal = PoolManger::Release(
        PoolType::SignalPoint,
        signalPoints[static_cast<size_t>(RandomUtils::random(0, top))]->position());
    // A failed release sets no waypoint, so the navigation sign is not pointed at a missing
    // signal.
    if (signal) RunState::events().publish(WaypointSet{signal});
    return signal;
}
