// A* on a bare grid: blocked cells, corners, unreachable goals, line of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/detail/GridSearch.h"

using namespace sd;
using detail::GridSearch;

namespace {

// Rows from the top; '#' blocked, 'S' start, 'G' goal.
struct Map {
    int columns = 0, rows = 0, start = -1, goal = -1;
    std::vector<std::uint8_t> walkable;
    explicit Map(std::vector<std::string> lines) {
        rows = static_cast<int>(lines.size());
        columns = static_cast<int>(lines[0].size());
        walkable.assign(static_cast<size_t>(columns * rows), 1);
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < columns; ++x) {
                const int y = rows - 1 - r, i = y * columns + x;
                const char ch = lines[static_cast<size_t>(r)][static_cast<size_t>(x)];
                if (ch == '#') walkable[static_cast<size_t>(i)] = 0;
                if (ch == 'S') start = i;
                if (ch == 'G') goal = i;
            }
    }
    Vec2 centre(int cell) const {
        return {static_cast<float>(cell % columns) + 0.5f,
                static_cast<float>(cell / columns) + 0.5f};
    }
};

// Every step goes to a neighbour, never into a blocked cell, never across a blocked corner.
void expectValidSteps(const Map& m, const std::vector<int>& cells, const char* name) {
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(m.walkable[static_cast<size_t>(cells[i])]) << name << " step " << i;
        if (i == 0) continue;
        const int x0 = cells[i - 1] % m.columns, y0 = cells[i - 1] / m.columns;
        const int x1 = cells[i] % m.columns, y1 = cells[i] / m.columns;
        EXPECT_LE(std::abs(x1 - x0), 1) << name;
        EXPECT_LE(std::abs(y1 - y0), 1) << name;
        if (x1 != x0 && y1 != y0) {
            EXPECT_TRUE(m.walkable[static_cast<size_t>(y0 * m.columns + x1)]) << name << " corner";
            EXPECT_TRUE(m.walkable[static_cast<size_t>(y1 * m.columns + x0)]) << name << " corner";
        }
    }
}

float cost(const Map& m, const std::vector<int>& cells) {
    float c = 0;
    for (size_t i = 1; i < cells.size(); ++i)
        c += (cells[i] % m.columns != cells[i - 1] % m.columns &&
              cells[i] / m.columns != cells[i - 1] / m.columns)
                 ? 1.41421356f
                 : 1.0f;
    return c;
}

TEST(GridSearchTest, FindsShortestValidPathsAroundObstacles) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        bool reached;
        float cost;  // expected path cost in cells
    };
    for (const Case& c : {
             Case{"open", {"S....G"}, true, 5.0f},
             Case{"around a wall",
                  {"......", "S.#..G", "..#...", "..#..."},
                  true,
                  5.0f + 0.41421356f * 2},
             Case{"up the free side", {"....G", ".###.", ".#.#.", "S#..."}, true, 7.0f},
             // The diagonal between the two blocks is shut: the way round costs 6, not 1.41.
             Case{"diagonal squeeze is closed", {"....", "G#..", "#S.."}, true, 6.0f},
             Case{"corner between two blocks", {"#G", "S#"}, false, 0.0f},
             Case{"walled in", {"S.#G", "..#.", "###."}, false, 0.0f},
             Case{"same cell", {"S"}, true, 0.0f},
         }) {
        Map m(c.map);
        if (c.name == std::string("same cell")) m.goal = m.start;
        GridSearch search;
        auto r = search.find(m.walkable, m.columns, m.rows, m.start, m.goal, m.centre(m.goal));
        EXPECT_EQ(r.reached, c.reached) << c.name;
        ASSERT_FALSE(r.cells.empty()) << c.name;
        EXPECT_EQ(r.cells.front(), m.start) << c.name;
        expectValidSteps(m, r.cells, c.name);
        if (c.reached) {
            EXPECT_EQ(r.cells.back(), m.goal) << c.name;
            EXPECT_NEAR(cost(m, r.cells), c.cost, 1e-4f) << c.name;
        }
    }
}

TEST(GridSearchTest, UnreachableGoalGivesTheClosestReachableCell) {
    Map m({"S...#G", "....##"});
    GridSearch search;
    auto r = search.find(m.walkable, m.columns, m.rows, m.start, m.goal, m.centre(m.goal));
    EXPECT_FALSE(r.reached);
    EXPECT_EQ(r.cells.back(), 1 * m.columns + 3);  // the top cell next to the wall
    // Reusing the search state gives the same answer.
    auto again = search.find(m.walkable, m.columns, m.rows, m.start, m.goal, m.centre(m.goal));
    EXPECT_EQ(again.cells, r.cells);
}

TEST(GridSearchTest, AGoalBehindAWallIsSearchedForWithoutFloodingTheGrid) {
    // A big open field with the goal shut in a walled pocket: the search heads for the cell
    // nearest the goal on the start's side instead of visiting every cell it can reach.
    std::vector<std::string> lines(60, std::string(120, '.'));
    for (int x = 100; x < 110; ++x) lines[20][static_cast<size_t>(x)] = lines[30][static_cast<size_t>(x)] = '#';
    for (int r = 20; r <= 30; ++r) lines[static_cast<size_t>(r)][100] = lines[static_cast<size_t>(r)][109] = '#';
    lines[50][5] = 'S';
    lines[25][105] = 'G';
    Map m(lines);
    GridSearch search;
    auto r = search.find(m.walkable, m.columns, m.rows, m.start, m.goal, m.centre(m.goal));
    EXPECT_FALSE(r.reached);
    const int end = r.cells.back();
    EXPECT_EQ(end % m.columns, 110) << "ends just outside the pocket's nearer (right) wall";
    EXPECT_EQ(end / m.columns, m.rows - 1 - 25);
    expectValidSteps(m, r.cells, "walled goal");
    EXPECT_LT(search.lastExpanded(), m.columns * m.rows / 2) << "a flood would visit them all";
    // A budget stops a search early, at the expanded cell nearest the goal.
    auto capped = search.find(m.walkable, m.columns, m.rows, m.start, m.goal, m.centre(m.goal),
                              0, 20);
    EXPECT_FALSE(capped.reached);
    EXPECT_LE(search.lastExpanded(), 20);
    ASSERT_FALSE(capped.cells.empty());
    EXPECT_EQ(capped.cells.front(), m.start);
    // Opening the pocket (a new cells version) makes the goal reachable again.
    m.walkable[static_cast<size_t>((m.rows - 1 - 25) * m.columns + 100)] = 1;
    auto open = search.find(m.walkable, m.columns, m.rows, m.start, m.goal, m.centre(m.goal), 1);
    EXPECT_TRUE(open.reached);
    EXPECT_EQ(open.cells.back(), m.goal);
}

TEST(GridSearchTest, LineOfSightRespectsCellsAndCorners) {
    Map m({"..#.", "....", "#...", ".#.."});
    auto los = [&](Vec2 a, Vec2 b) {
        return GridSearch::lineOfSight(m.walkable, m.columns, m.rows, a, b);
    };
    EXPECT_TRUE(los({0.5f, 2.5f}, {3.5f, 2.5f}));   // along a free row
    EXPECT_FALSE(los({0.5f, 3.5f}, {3.5f, 3.5f}));  // through the block in the top row
    EXPECT_FALSE(los({0.5f, 0.5f}, {1.5f, 1.5f}));  // exactly through a corner beside a block
    EXPECT_TRUE(los({2.5f, 0.5f}, {3.5f, 1.5f}));   // a free corner
    EXPECT_FALSE(los({1.5f, 0.5f}, {1.6f, 0.6f}));  // starts in a blocked cell
    EXPECT_TRUE(los({2.2f, 1.2f}, {2.2f, 1.2f}));   // a point in a free cell
}

}  // namespace

// The nearest cells are found by looking outward from the point, ring by ring; they must be the
// ones a scan of every cell in index order picks, ties included (points on cell edges and
// centres make many), for points inside and outside the grid.
TEST(GridSearchTest, NearestCellsAreTheOnesAFullScanPicks) {
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    auto octile = [](int x0, int y0, int x1, int y1) {
        const float dx = static_cast<float>(std::abs(x1 - x0));
        const float dy = static_cast<float>(std::abs(y1 - y0));
        return dx + dy + (1.41421356f - 2.0f) * std::min(dx, dy);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const int columns = 1 + static_cast<int>(next() % 40), rows = 1 + static_cast<int>(next() % 30);
        const int count = columns * rows;
        const unsigned density = next() % 90;  // percent blocked
        std::vector<std::uint8_t> walkable(static_cast<size_t>(count));
        for (auto& w : walkable) w = next() % 100 >= density ? 1 : 0;
        // Points on the half-cell lattice tie often; the others are anywhere around the grid.
        auto coordinate = [&](int n) {
            return next() % 2 ? static_cast<float>(static_cast<int>(next() % (2 * n + 12)) - 6) * 0.5f
                              : static_cast<float>(next() % 100000) / 100000.0f * (n + 6) - 3;
        };
        const Vec2 p{coordinate(columns), coordinate(rows)};
        const std::string where = std::to_string(columns) + "x" + std::to_string(rows) + " at " +
                                  std::to_string(p.x) + "," + std::to_string(p.y);

        int scanned = -1;
        float bestD = 1e30f;
        for (int i = 0; i < count; ++i) {
            if (!walkable[static_cast<size_t>(i)]) continue;
            const float cx = static_cast<float>(i % columns) + 0.5f, cy = static_cast<float>(i / columns) + 0.5f;
            const float d = (cx - p.x) * (cx - p.x) + (cy - p.y) * (cy - p.y);
            if (d < bestD) {
                bestD = d;
                scanned = i;
            }
        }
        EXPECT_EQ(GridSearch::nearestWalkable(walkable, columns, rows, p), scanned) << where;
        if (scanned < 0) continue;

        // An unreachable goal: the path ends at the start's region's cell nearest the point
        // (ties to the one nearer the start).
        const int start = scanned;
        std::vector<int> region(static_cast<size_t>(count), 0), stack{start};
        region[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int x = c % columns, y = c / columns;
            const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= columns || n[1] >= rows) continue;
                const auto ni = static_cast<size_t>(n[1] * columns + n[0]);
                if (!walkable[ni] || region[ni]) continue;
                region[ni] = 1;
                stack.push_back(static_cast<int>(ni));
            }
        }
        int target = -1;
        float targetD = 1e30f, targetS = 1e30f;
        for (int i = 0; i < count; ++i) {
            if (!region[static_cast<size_t>(i)]) continue;
            const int x = i % columns, y = i / columns;
            const float d = std::hypot(static_cast<float>(x) + 0.5f - p.x, static_cast<float>(y) + 0.5f - p.y);
            const float s = octile(x, y, start % columns, start / columns);
            if (d < targetD || (d == targetD && s < targetS)) {
                target = i;
                targetD = d;
                targetS = s;
            }
        }
        GridSearch search;
        const auto r = search.find(walkable, columns, rows, start, -1, p);
        ASSERT_FALSE(r.cells.empty()) << where;
        EXPECT_FALSE(r.reached) << where;
        EXPECT_EQ(r.cells.back(), target) << where;
    }
}
