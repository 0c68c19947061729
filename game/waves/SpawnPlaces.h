#pragma once
// Where spawns go on a point group (a parent Entity and its descendants, the parent first):
// the wave director's enemies and meteorites and the sector map's patches all place with it.
#include <vector>

#include "engine/core/Vec3.h"

namespace sd {
class Entity;
}

class SpawnPlaces {
public:
    /// How far out each further round of a reused spawn point goes (world units).
    static constexpr float kReuseRing = 1.5f;

    /// Where `useCount` spawns go on `points`: `drawCount` distinct indices drawn as
    /// rangeNums(0, rangeMax, drawCount) would (limited to the points the group has), used in
    /// order and, when more spawns than points are asked for, again on rings further out.
    static std::vector<sd::Vec3> draw(const std::vector<sd::Entity*>& points, int rangeMax,
                                      int drawCount, int useCount);
};
