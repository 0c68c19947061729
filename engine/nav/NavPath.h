#pragma once
// A path found on a navigation grid: world points from the start to the end, and whether it
// reaches the asked-for goal or stops at the reachable cell closest to it.
#include <vector>

#include "engine/core/Vec2.h"

namespace sd {

struct NavPath {
    /// World units; the first point is where the search started, the last where it ends.
    std::vector<Vec2> points;
    /// False when the goal could not be reached (the path ends at the closest reachable cell)
    /// or when there was no walkable cell at all (points empty).
    bool complete = false;

    bool empty() const { return points.empty(); }
    /// Length along the points, world units.
    float length() const {
        float l = 0.0f;
        for (size_t i = 1; i < points.size(); ++i) l += Vec2::distance(points[i - 1], points[i]);
        return l;
    }
};

}  // namespace sd
