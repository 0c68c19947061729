#pragma once
// A* over a grid of walkable cells (8 neighbours, no cutting of blocked corners) and a
// line-of-sight test for path smoothing. Works in cell coordinates: cell (x, y) covers
// [x, x+1) x [y, y+1); cell index = y * columns + x. No scene, no physics.
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"

namespace sd::detail {

class GridSearch {
public:
    /// Cells from start to the goal, or to the reachable cell nearest to `goalPoint` (cell
    /// units) when the goal cannot be reached; `reached` tells which. Start must be walkable.
    struct Result {
        std::vector<int> cells;
        bool reached = false;
    };
    Result find(const std::vector<std::uint8_t>& walkable, int columns, int rows, int start,
                int goal, Vec2 goalPoint);

    /// True when the segment a-b (cell units) only crosses walkable cells; a segment through
    /// a cell corner needs both cells beside the corner walkable.
    static bool lineOfSight(const std::vector<std::uint8_t>& walkable, int columns, int rows,
                            Vec2 a, Vec2 b);

    /// The walkable cell whose centre is nearest to p (cell units), or -1.
    static int nearestWalkable(const std::vector<std::uint8_t>& walkable, int columns, int rows,
                               Vec2 p);

private:
    // Scratch kept between searches (stamped, so nothing is cleared per search).
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<std::uint32_t> seen_;
    std::vector<std::uint32_t> closed_;
    std::uint32_t stamp_ = 0;
};

}  // namespace sd::detail
