/*
 * Bakes obstacles into a flat array of walkable flags and answers path and sight queries on it.
 * rebuild fills walkable_ row by row; findPath and lineOfSight call ensureBuilt first, so a
 * pending bake runs before they read it. findPath converts world points to cells, lets search_
 * find a chain of cells, then turns that chain back into world points and optionally shortens it.
 * The const cell queries do not bake, so they read whatever the last bake left. The scene's
 * NavSystem keeps the lists of grids behind active and all.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/nav/NavSystem.h"
#include "engine/nav/detail/GridSearch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace sd {

NavGrid::NavGrid() : search_(std::make_unique<detail::GridSearch>()) {}
NavGrid::NavGrid(Settings settings)
    : settings_(settings), search_(std::make_unique<detail::GridSearch>()) {}
NavGrid::~NavGrid() = default;

void NavGrid::setSettings(Settings settings) {
    settings_ = settings;
    bakePending_ = true;
}

void NavGrid::rebuild() {
    const float cs = settings_.cellSize > 1e-4f ? settings_.cellSize : 1e-4f;
    // Rounds up so the cells cover the whole size: 10.3 with cells of 0.5 gives 21 columns. The
    // small subtraction keeps a quotient a hair above 40 from becoming 41, and the grid has at
    // least one cell.
    columns_ = std::max(1, static_cast<int>(std::ceil(std::fabs(settings_.size.x) / cs - 1e-4f)));
    rows_ = std::max(1, static_cast<int>(std::ceil(std::fabs(settings_.size.y) / cs - 1e-4f)));
    // Centring the rounded-up size spreads any excess evenly over both sides.
    const Vec2 centre = entity().position().xy() + settings_.center;
    origin_ = centre - Vec2{columns_ * cs, rows_ * cs} * 0.5f;
    walkable_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 1);
    if (settings_.obstacleLayers != 0) {
        PhysicsWorld& world = PhysicsWorld::of(scene());
        // Zero is a valid radius, a test at the centre point; only a negative value selects half a
        // cell.
        const float r = settings_.obstacleRadius >= 0 ? settings_.obstacleRadius : cs * 0.5f;
        const QueryTriggers triggers =
            settings_.triggersBlock ? QueryTriggers::Include : QueryTriggers::Ignore;
        // One query over the whole grid finds what can block at all; only the cells within
        // reach of one of those are asked one by one. A grid is mostly open space, and asking
        // every cell was most of the game scene's first frame. The margin of a cell keeps a
        // shape that only grazes the edge among the candidates.
        const Vec2 span{columns_ * cs + 2.0f * (r + cs), rows_ * cs + 2.0f * (r + cs)};
        const std::vector<Collider*> blockers =
            world.overlapBoxAll(centre, span, 0.0f, settings_.obstacleLayers, triggers);
        std::vector<std::uint8_t> candidate(walkable_.size(), 0);
        for (const Collider* c : blockers) {
            const Bounds b = c->bounds();
            // Cell x's centre lies at origin + (x + 0.5) cells: the cells whose centre is
            // within r of the shape's bounds, and one more on each side.
            auto first = [&](float lo, float o) {
                // With lo 3, r 0.25, origin 0 and cells of 0.5 this is floor(5.0) - 1 = 4; with hi
                // 4 the upper bound is ceil(8.0) + 1 = 9.
                return static_cast<int>(std::floor((lo - r - o) / cs - 0.5f)) - 1;
            };
            auto last = [&](float hi, float o) {
                return static_cast<int>(std::ceil((hi + r - o) / cs - 0.5f)) + 1;
            };
            // Clamping keeps the indices inside the array; bounds wholly outside the grid leave an
            // empty range.
            const int x0 = std::max(0, first(b.min.x, origin_.x));
            const int x1 = std::min(columns_ - 1, last(b.max.x, origin_.x));
            const int y0 = std::max(0, first(b.min.y, origin_.y));
            const int y1 = std::min(rows_ - 1, last(b.max.y, origin_.y));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) candidate[static_cast<size_t>(y * columns_ + x)] = 1;
        }
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < columns_; ++x) {
                const auto i = static_cast<size_t>(y * columns_ + x);
                // Candidates come from bounding boxes and may be too many, so the circle test has
                // the final word.
                if (candidate[i] &&
                    world.overlapCircle(cellCenter(x, y), r, settings_.obstacleLayers, triggers))
                    walkable_[i] = 0;
            }
    }
    built_ = true;
    bakePending_ = false;
    ++version_;
    // Handed to search_ with the cells, so it must change whenever walkable_ does; version_ counts
    // bakes alone.
    ++cellsVersion_;
}

void NavGrid::ensureBuilt() {
    if (!built_ || bakePending_) rebuild();
}

Vec2 NavGrid::cellCenter(int x, int y) const {
    const float cs = settings_.cellSize;
    return origin_ + Vec2{(static_cast<float>(x) + 0.5f) * cs, (static_cast<float>(y) + 0.5f) * cs};
}

// Gives fractional cell coordinates: the centre of cell (2, 3) maps to (2.5, 3.5).
Vec2 NavGrid::toCell(Vec2 world) const {
    return (world - origin_) / settings_.cellSize;
}

bool NavGrid::cellAt(Vec2 world, int& x, int& y) const {
    const Vec2 c = toCell(world);
    // floor rather than a plain cast: -0.3 must become -1 and count as outside, while truncation
    // would put it in cell 0.
    x = static_cast<int>(std::floor(c.x));
    y = static_cast<int>(std::floor(c.y));
    return x >= 0 && y >= 0 && x < columns_ && y < rows_;
}

bool NavGrid::isWalkable(int x, int y) const {
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return false;
    return walkable_[static_cast<size_t>(y * columns_ + x)] != 0;
}

bool NavGrid::isWalkableAt(Vec2 world) const {
    int x, y;
    return cellAt(world, x, y) && isWalkable(x, y);
}

void NavGrid::setWalkable(int x, int y, bool walkable) {
    // A pending bake has to run first, or it would later wipe the mark made here.
    ensureBuilt();
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
    walkable_[static_cast<size_t>(y * columns_ + x)] = walkable ? 1 : 0;
    ++cellsVersion_;
}

bool NavGrid::lineOfSight(Vec2 from, Vec2 to) {
    ensureBuilt();
    return detail::GridSearch::lineOfSight(walkable_, columns_, rows_, toCell(from), toCell(to));
}

NavPath NavGrid::findPath(Vec2 from, Vec2 to) {
    ensureBuilt();
    NavPath path;
    int sx, sy;
    int start = -1;
    const Vec2 fromCell = toCell(from);
    if (cellAt(from, sx, sy) && isWalkable(sx, sy))
        start = sy * columns_ + sx;
    else
        start = detail::GridSearch::nearestWalkable(walkable_, columns_, rows_, fromCell);
    if (start < 0) return path;  // nothing walkable at all

    int gx, gy;
    const bool goalInside = cellAt(to, gx, gy);
    // A goal of -1 says there is no walkable goal cell; the search then has only the position
    // toCell(to) to aim for.
    const int goal = goalInside && isWalkable(gx, gy) ? gy * columns_ + gx : -1;
    auto found = search_->find(walkable_, columns_, rows_, start, goal, toCell(to), cellsVersion_,
                               settings_.searchBudget);

    // Points: where we are, the cells after the start cell (the nearest walkable one when the
    // start is blocked), and the goal itself when reached.
    path.points.push_back(from);
    // From a free start the first cell is skipped, so the mover does not step back to the centre
    // of the cell it is in. From a blocked start that cell is the way out and stays.
    const bool startBlocked = !(cellAt(from, sx, sy) && isWalkable(sx, sy));
    for (size_t i = 0; i < found.cells.size(); ++i) {
        if (i == 0 && !startBlocked) continue;
        const int c = found.cells[i];
        path.points.push_back(cellCenter(c % columns_, c / columns_));
    }
    path.complete = found.reached;
    if (found.reached) {
        // The exact goal replaces the centre of the last cell. If start and goal share a free
        // cell, only the starting point is in the list and must not be popped.
        if (found.cells.size() > 1 || startBlocked) path.points.pop_back();
        path.points.push_back(to);
    } else if (path.points.size() == 1) {
        // Already in the best cell: go to its centre.
        const int c = found.cells.back();
        path.points.push_back(cellCenter(c % columns_, c / columns_));
    }

    if (settings_.smoothPaths && path.points.size() > 2) {
        std::vector<Vec2> smooth{path.points.front()};
        size_t anchor = 0;
        // Tries the farthest point first. If point 0 sees point 3 but not 4, the path 0-1-2-3-4
        // becomes 0-3-4. The direct neighbour is accepted untested, so the anchor advances every
        // round, even from a blocked start.
        while (anchor + 1 < path.points.size()) {
            size_t next = anchor + 1;
            for (size_t j = path.points.size() - 1; j > anchor + 1; --j) {
                if (detail::GridSearch::lineOfSight(walkable_, columns_, rows_,
                                                    toCell(path.points[anchor]),
                                                    toCell(path.points[j]))) {
                    next = j;
                    break;
                }
            }
            smooth.push_back(path.points[next]);
            anchor = next;
        }
        path.points = std::move(smooth);
    }
    return path;
}

NavGrid* NavGrid::active(Scene& scene) {
    NavSystem* sys = scene.findSystem<NavSystem>();
    return sys ? sys->firstGrid() : nullptr;
}

void NavGrid::onEnable() {
    // Every enabling asks for a new bake, which also discards cells marked by hand.
    bakePending_ = true;
    NavSystem::of(scene()).addGrid(*this);
}

std::vector<NavGrid*> NavGrid::all(Scene& scene, bool includeInactive) {
    NavSystem* sys = scene.findSystem<NavSystem>();
    if (!sys) return {};
    std::vector<NavGrid*> out;
    for (NavGrid* g : sys->allGrids())
        if (includeInactive || g->isActiveAndEnabled()) out.push_back(g);
    return out;
}

// Registration lasts from attachment to destruction, so all can list grids that are switched off;
// onEnable and onDisable handle a separate add and remove.
void NavGrid::onAttached() {
    NavSystem::of(scene()).registerGrid(*this);
}

void NavGrid::onDestroyedInternal() {
    if (NavSystem* sys = scene().findSystem<NavSystem>()) sys->unregisterGrid(*this);
}

void NavGrid::onDisable() {
    if (NavSystem* sys = scene().findSystem<NavSystem>()) sys->removeGrid(*this);
}

}  // namespace sd
