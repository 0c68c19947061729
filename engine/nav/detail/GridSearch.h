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
    ///
    /// Bounded: the walkable cells are labelled into connected regions once per
    /// `cellsVersion` (pass a number that changes whenever `walkable` does), and a goal that is
    /// blocked, outside or in another region is replaced by the cell of the start's region
    /// nearest to goalPoint before the search, so A* always runs towards a reachable cell
    /// instead of flooding the grid. `budget` > 0 caps the cells expanded; past it the path
    /// ends at the expanded cell nearest to the goal (reached false).
    Result find(const std::vector<std::uint8_t>& walkable, int columns, int rows, int start,
                int goal, Vec2 goalPoint, std::uint64_t cellsVersion = 0, int budget = 0);
    /// Cells expanded by the last find() (diagnostics, benchmarks).
    int lastExpanded() const { return lastExpanded_; }
    /// Cells expanded by every search of the process so far (what the navigation system's
    /// per-frame budget counts).
    static std::uint64_t expandedTotal() { return expandedTotal_; }

    /// True when the segment a-b (cell units) only crosses walkable cells; a segment through
    /// a cell corner needs both cells beside the corner walkable.
    static bool lineOfSight(const std::vector<std::uint8_t>& walkable, int columns, int rows,
                            Vec2 a, Vec2 b);

    /// The walkable cell whose centre is nearest to p (cell units), or -1.
    static int nearestWalkable(const std::vector<std::uint8_t>& walkable, int columns, int rows,
                               Vec2 p);

private:
    void labelRegions(const std::vector<std::uint8_t>& walkable, int columns, int rows);
    /// The cell of `region` nearest to p (cell units); ties go to the one nearer `start`.
    int nearestInRegion(int region, int columns, Vec2 p, int start) const;

    // Region of every cell (-1 blocked), for cellsVersion_.
    std::vector<int> region_;
    std::uint64_t regionsVersion_ = 0;
    bool regionsValid_ = false;
    int lastExpanded_ = 0;
    static inline std::uint64_t expandedTotal_ = 0;
    // Scratch kept between searches (stamped, so nothing is cleared per search).
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<std::uint32_t> seen_;
    std::vector<std::uint32_t> closed_;
    std::uint32_t stamp_ = 0;
};

}  // namespace sd::detail
