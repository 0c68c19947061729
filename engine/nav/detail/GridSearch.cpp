#include "engine/nav/detail/GridSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/FrameProfiler.h"

namespace sd::detail {
namespace {

constexpr float kDiagonal = 1.41421356f;

struct OpenEntry {
    float f;
    float h;
    int cell;
    // Lowest f first; ties: lowest h (closer to the goal), then lowest index (stable).
    bool operator>(const OpenEntry& o) const {
        if (f != o.f) return f > o.f;
        if (h != o.h) return h > o.h;
        return cell > o.cell;
    }
};

float octile(int x0, int y0, int x1, int y1) {
    const float dx = static_cast<float>(std::abs(x1 - x0));
    const float dy = static_cast<float>(std::abs(y1 - y0));
    return dx + dy + (kDiagonal - 2.0f) * std::min(dx, dy);
}

// Calls visit(cell) for the cells of the grid in square rings around the cell nearest p (cell
// units), ring by ring, until no cell further out can be nearer p than bound() (a distance in
// cells): a cell k rings out has its centre at least k - 0.5 cells from p. Looking for the cell
// nearest a point this way visits the cells near it, not the whole grid (a full scan was about
// a millisecond on the game's field). A point that is not finite visits every cell.
template <class Visit, class Bound>
void visitNearFirst(int columns, int rows, Vec2 p, Visit&& visit, Bound&& bound) {
    if (columns <= 0 || rows <= 0) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        for (int i = 0; i < columns * rows; ++i) visit(i);
        return;
    }
    const int cx = static_cast<int>(
        std::clamp(std::floor(p.x), 0.0f, static_cast<float>(columns - 1)));
    const int cy =
        static_cast<int>(std::clamp(std::floor(p.y), 0.0f, static_cast<float>(rows - 1)));
    const int rings = std::max({cx, columns - 1 - cx, cy, rows - 1 - cy});
    for (int k = 0; k <= rings; ++k) {
        // A ring's cells lie at k - 0.5 or more; a ring of slack keeps rounding on the safe side.
        if (static_cast<float>(k) - 1.0f > bound()) return;
        if (k == 0) {
            visit(cy * columns + cx);
            continue;
        }
        const int x0 = cx - k, x1 = cx + k, y0 = cy - k, y1 = cy + k;
        for (int y : {y0, y1}) {  // the ring's bottom and top rows
            if (y < 0 || y >= rows) continue;
            for (int x = std::max(0, x0); x <= std::min(columns - 1, x1); ++x) visit(y * columns + x);
        }
        for (int x : {x0, x1}) {  // its left and right columns, without the corners
            if (x < 0 || x >= columns) continue;
            for (int y = std::max(0, y0 + 1); y <= std::min(rows - 1, y1 - 1); ++y)
                visit(y * columns + x);
        }
    }
}

}  // namespace

void GridSearch::labelRegions(const std::vector<std::uint8_t>& walkable, int columns, int rows) {
    const int count = columns * rows;
    region_.assign(static_cast<size_t>(count), -1);
    std::vector<int> stack;
    int next = 0;
    for (int i = 0; i < count; ++i) {
        if (!walkable[static_cast<size_t>(i)] || region_[static_cast<size_t>(i)] >= 0) continue;
        // A diagonal step needs both side cells free, so the four straight neighbours give
        // the same regions as the search's eight.
        region_[static_cast<size_t>(i)] = next;
        stack.push_back(i);
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int x = c % columns, y = c / columns;
            const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= columns || n[1] >= rows) continue;
                const auto ni = static_cast<size_t>(n[1] * columns + n[0]);
                if (!walkable[ni] || region_[ni] >= 0) continue;
                region_[ni] = next;
                stack.push_back(static_cast<int>(ni));
            }
        }
        ++next;
    }
}

int GridSearch::nearestInRegion(int region, int columns, Vec2 p, int start) const {
    const int rows = columns > 0 ? static_cast<int>(region_.size()) / columns : 0;
    int best = -1;
    float bestD = std::numeric_limits<float>::infinity(), bestS = bestD;
    const int sx = start % columns, sy = start / columns;
    // The least (distance to p, octile distance from the start, index), as a scan of every
    // cell in index order picks it.
    auto consider = [&](int i) {
        if (region_[static_cast<size_t>(i)] != region) return;
        const int x = i % columns, y = i / columns;
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        const float d = std::hypot(cx - p.x, cy - p.y);
        const float fromStart = octile(x, y, sx, sy);
        if (d < bestD || (d == bestD && (fromStart < bestS || (fromStart == bestS && i < best)))) {
            best = i;
            bestD = d;
            bestS = fromStart;
        }
    };
    visitNearFirst(columns, rows, p, consider, [&] { return bestD; });
    return best;
}

GridSearch::Result GridSearch::find(const std::vector<std::uint8_t>& walkable, int columns,
                                    int rows, int start, int goal, Vec2 goalPoint,
                                    std::uint64_t cellsVersion, int budget) {
    Result result;
    lastExpanded_ = 0;
    const int count = columns * rows;
    if (start < 0 || start >= count || !walkable[static_cast<size_t>(start)]) return result;
    if (!regionsValid_ || regionsVersion_ != cellsVersion ||
        static_cast<int>(region_.size()) != count) {
        FrameProfiler::Detail detail("nav", "regions");
        labelRegions(walkable, columns, rows);
        regionsVersion_ = cellsVersion;
        regionsValid_ = true;
    }
    const int startRegion = region_[static_cast<size_t>(start)];
    const bool goalReachable = goal >= 0 && goal < count && walkable[static_cast<size_t>(goal)] &&
                               region_[static_cast<size_t>(goal)] == startRegion;
    if (!goalReachable) {
        // Search towards the closest cell the start can reach; the path is not complete.
        int target = -1;
        {
            FrameProfiler::Detail detail("nav", "nearest reachable");
            target = nearestInRegion(startRegion, columns, goalPoint, start);
        }
        Result r = find(walkable, columns, rows, start, target,
                        {static_cast<float>(target % columns) + 0.5f,
                         static_cast<float>(target / columns) + 0.5f},
                        cellsVersion, budget);
        r.reached = false;
        return r;
    }
    if (static_cast<int>(g_.size()) != count) {
        g_.assign(static_cast<size_t>(count), 0.0f);
        parent_.assign(static_cast<size_t>(count), -1);
        seen_.assign(static_cast<size_t>(count), 0);
        closed_.assign(static_cast<size_t>(count), 0);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: start the stamps again
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        stamp_ = 1;
    }
    const bool goalValid = goal >= 0 && goal < count && walkable[static_cast<size_t>(goal)];
    const int gx = goalValid ? goal % columns : 0, gy = goalValid ? goal / columns : 0;
    auto heuristic = [&](int cell) {
        if (!goalValid) return 0.0f;  // unreachable goal: explore by distance from the start
        return octile(cell % columns, cell / columns, gx, gy);
    };
    auto distanceToGoal = [&](int cell) {
        const float cx = static_cast<float>(cell % columns) + 0.5f;
        const float cy = static_cast<float>(cell / columns) + 0.5f;
        return std::hypot(cx - goalPoint.x, cy - goalPoint.y);
    };

    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
    const auto s = static_cast<size_t>(start);
    g_[s] = 0.0f;
    parent_[s] = -1;
    seen_[s] = stamp_;
    open.push({heuristic(start), heuristic(start), start});
    int best = start;
    float bestDistance = distanceToGoal(start), bestG = 0.0f;
    int end = -1;

    // Straight neighbours first, then diagonals; the order only breaks exact ties.
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    auto free = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < columns && y < rows &&
               walkable[static_cast<size_t>(y * columns + x)];
    };
    while (!open.empty()) {
        const OpenEntry top = open.top();
        open.pop();
        const auto c = static_cast<size_t>(top.cell);
        if (closed_[c] == stamp_) continue;
        closed_[c] = stamp_;
        if (budget > 0 && lastExpanded_ >= budget) break;  // out of budget: the best so far
        ++lastExpanded_;
        ++expandedTotal_;
        if (top.cell == goal && goalValid) {
            end = goal;
            break;
        }
        const float d = distanceToGoal(top.cell);
        if (d < bestDistance || (d == bestDistance && g_[c] < bestG)) {
            best = top.cell;
            bestDistance = d;
            bestG = g_[c];
        }
        const int x = top.cell % columns, y = top.cell / columns;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (!free(nx, ny)) continue;
            const bool diagonal = kDx[k] != 0 && kDy[k] != 0;
            if (diagonal && (!free(x + kDx[k], y) || !free(x, y + kDy[k]))) continue;
            const int n = ny * columns + nx;
            const auto ni = static_cast<size_t>(n);
            if (closed_[ni] == stamp_) continue;
            const float g = g_[c] + (diagonal ? kDiagonal : 1.0f);
            if (seen_[ni] == stamp_ && g >= g_[ni]) continue;
            seen_[ni] = stamp_;
            g_[ni] = g;
            parent_[ni] = top.cell;
            const float h = heuristic(n);
            open.push({g + h, h, n});
        }
    }
    result.reached = end >= 0;
    for (int c = result.reached ? end : best; c >= 0; c = parent_[static_cast<size_t>(c)])
        result.cells.push_back(c);
    std::reverse(result.cells.begin(), result.cells.end());
    return result;
}

bool GridSearch::lineOfSight(const std::vector<std::uint8_t>& walkable, int columns, int rows,
                             Vec2 a, Vec2 b) {
    auto free = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < columns && y < rows &&
               walkable[static_cast<size_t>(y * columns + x)];
    };
    int x = static_cast<int>(std::floor(a.x)), y = static_cast<int>(std::floor(a.y));
    if (!free(x, y)) return false;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int stepY = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Segment parameter t runs 0..1; tMax* is where it crosses the next cell line.
    const float tDeltaX = stepX ? std::fabs(1.0f / dx) : inf;
    const float tDeltaY = stepY ? std::fabs(1.0f / dy) : inf;
    float tMaxX = stepX > 0   ? (static_cast<float>(x + 1) - a.x) / dx
                  : stepX < 0 ? (a.x - static_cast<float>(x)) / -dx
                              : inf;
    float tMaxY = stepY > 0   ? (static_cast<float>(y + 1) - a.y) / dy
                  : stepY < 0 ? (a.y - static_cast<float>(y)) / -dy
                              : inf;
    constexpr float kCornerEps = 1e-6f;
    while (std::min(tMaxX, tMaxY) <= 1.0f) {
        if (std::fabs(tMaxX - tMaxY) <= kCornerEps) {
            // Through a corner: both cells beside it must be free, as for a diagonal move.
            if (!free(x + stepX, y) || !free(x, y + stepY)) return false;
            x += stepX;
            y += stepY;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        } else if (tMaxX < tMaxY) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            y += stepY;
            tMaxY += tDeltaY;
        }
        if (!free(x, y)) return false;
    }
    return true;
}

int GridSearch::nearestWalkable(const std::vector<std::uint8_t>& walkable, int columns, int rows,
                                Vec2 p) {
    int best = -1;
    float bestD = std::numeric_limits<float>::infinity();
    // The least (squared distance, index), as a scan in index order picks it.
    auto consider = [&](int i) {
        if (!walkable[static_cast<size_t>(i)]) return;
        const float cx = static_cast<float>(i % columns) + 0.5f;
        const float cy = static_cast<float>(i / columns) + 0.5f;
        const float d = (cx - p.x) * (cx - p.x) + (cy - p.y) * (cy - p.y);
        if (d < bestD || (d == bestD && i < best)) {
            bestD = d;
            best = i;
        }
    };
    visitNearFirst(columns, rows, p, consider, [&] { return std::sqrt(bestD); });
    return best;
}

}  // namespace sd::detail
