/*
 * Cuts an outline into convex pieces of limited size. The outline is first cleaned of repeated and
 * collinear points, replaced by its hull if it crosses itself, and turned counter-clockwise, which
 * the later steps depend on. A convex result is only fanned into pieces; otherwise it is cut into
 * triangles by ear clipping, and neighbours are merged again while they stay convex and small
 * enough. Outlines with fewer than three usable points or almost no area give an empty list.
 */
#include "engine/physics/detail/PolygonSplitter.h"

#include <algorithm>
#include <cmath>

namespace sd::detail {
namespace {

constexpr float kWeld = 1e-4f;     // points closer than this are one point (local units)
constexpr float kAreaEps = 1e-8f;  // twice the area below which a triangle is flat

// Twice the signed area of the triangle, positive when a, b, c turn counter-clockwise: (0,0),
// (1,0), (1,1) gives 1.
float cross3(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::cross(b - a, c - a);
}

std::vector<Vec2> cleaned(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (Vec2 p : in)
        if (pts.empty() || (p - pts.back()).sqrLength() > kWeld * kWeld) pts.push_back(p);
    // The outline closes by itself, so end points that repeat the first one are removed.
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrLength() <= kWeld * kWeld)
        pts.pop_back();
    // Drop collinear points until none is left (each removal can expose another).
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i],
                 c = pts[(i + 1) % pts.size()];
            float scale = std::max((b - a).length() * (c - b).length(), 1e-12f);
            // Dividing by both edge lengths leaves the sine of the turn, so the test does not
            // depend on size. For (0,0), (1,0), (2,0.000001) it is 0.000001 and the middle point
            // goes. A spike that doubles straight back also has sine 0.
            if (std::fabs(cross3(a, b, c)) / scale < 1e-5f) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
                // Starts the scan again, since the removal gave both neighbours a new corner.
                break;
            }
        }
    }
    return pts;
}

bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inclusive test: a point on an edge blocks the ear (safer for touching outlines).
    return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = cross3(c, d, a), d2 = cross3(c, d, b), d3 = cross3(a, b, c), d4 = cross3(a, b, d);
    // Each segment's ends must lie strictly on opposite sides of the other, so merely touching or
    // overlapping along a line does not count.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool selfIntersecting(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    // Sorting by x, then y, lets the hull be built in two sweeps: the lower side left to right,
    // then the upper side back.
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (pts.size() < 3) return pts;
    std::vector<Vec2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross3(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // t keeps the second sweep from popping points of the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross3(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The second sweep ends on the starting point again, so that repeat is cut off. Points all on
    // one line leave two, which the size check in splitIntoConvexPieces catches.
    h.resize(k - 1);
    return h;
}

// Ear clipping of a simple counter-clockwise polygon into triangles (indices).
bool triangulate(const std::vector<Vec2>& p, std::vector<std::vector<int>>& tris) {
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    // Each pass cuts off one corner, so n points need n - 3 passes plus the last triangle: 5
    // points give 3 triangles at most.
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                ic = idx[(i + 1) % idx.size()];
            Vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)],
                 c = p[static_cast<size_t>(ic)];
            if (cross3(a, b, c) <= kAreaEps) continue;  // reflex or flat corner
            bool blocked = false;
            for (int j : idx) {
                // The ear's own corners would count as inside under the inclusive test, so they
                // are skipped.
                if (j == ia || j == ib || j == ic) continue;
                if (pointInTriangle(p[static_cast<size_t>(j)], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // No corner could be clipped. tris may already hold some triangles, so on false the caller
        // must not use it.
        if (!clipped) return false;
    }
    // A flat last triangle is left out, yet the split still counts as a success.
    if (cross3(p[static_cast<size_t>(idx[0])], p[static_cast<size_t>(idx[1])],
               p[static_cast<size_t>(idx[2])]) > kAreaEps)
        tris.push_back(idx);
    return true;
}

std::vector<Vec2> toPoints(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    std::vector<Vec2> out;
    for (int i : idx) out.push_back(p[static_cast<size_t>(i)]);
    return out;
}

// Joins two counter-clockwise index polygons along a shared edge, if they share one.
bool joinAlongSharedEdge(const std::vector<int>& a, const std::vector<int>& b,
                         std::vector<int>& out) {
    for (size_t i = 0; i < a.size(); ++i) {
        int u = a[i], v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            // Two counter-clockwise neighbours run along their common edge in opposite directions,
            // so u v in a must appear as v u in b.
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            // a: ... u v ...; b: ... v u ...  ->  a up to u, then b after u round to v.
            out.clear();
            // For a = {0,1,2} and b = {0,2,3} the shared edge is 2-0: a gives 0, 1, 2, then b adds
            // 3, making {0,1,2,3}.
            for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(i + 1 + k) % a.size()]);
            // out starts at v and ends at u; append b's points strictly between u and v.
            for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(j + k) % b.size()]);
            return true;
        }
    }
    return false;
}

std::vector<std::vector<Vec2>> fanSplit(const std::vector<Vec2>& convex, int maxVertices) {
    std::vector<std::vector<Vec2>> out;
    if (static_cast<int>(convex.size()) <= maxVertices) {
        out.push_back(convex);
        return out;
    }
    // Pieces share the first point and one edge with the next piece.
    size_t i = 1;
    while (i + 1 < convex.size()) {
        std::vector<Vec2> piece{convex[0]};
        // With 10 points and a limit of 8, the first piece is points 0 to 7 and the second is 0,
        // 7, 8, 9.
        size_t end = std::min(convex.size() - 1, i + static_cast<size_t>(maxVertices) - 2);
        for (size_t k = i; k <= end; ++k) piece.push_back(convex[k]);
        out.push_back(std::move(piece));
        i = end;
    }
    return out;
}

}  // namespace

float signedArea2(const std::vector<Vec2>& poly) {
    float a = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) a += Vec2::cross(poly[i], poly[(i + 1) % poly.size()]);
    return a;
}

bool isConvex(const std::vector<Vec2>& p) {
    // Expects counter-clockwise order; a straight corner passes. A star that crosses itself can
    // also turn one way throughout, so crossings must be ruled out beforehand.
    for (size_t i = 0; i < p.size(); ++i)
        if (cross3(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

std::vector<std::vector<Vec2>> splitIntoConvexPieces(const std::vector<Vec2>& outline,
                                                     int maxVertices) {
    // With a limit of 2, fanSplit would never advance, as its end would equal i.
    maxVertices = std::max(maxVertices, 3);
    std::vector<Vec2> p = cleaned(outline);
    if (p.size() < 3) return {};
    // The hull fills the gaps: the bow tie (0,0), (1,1), (1,0), (0,1) becomes the full unit
    // square.
    if (selfIntersecting(p)) p = convexHull(p);
    if (p.size() < 3) return {};
    float area2 = signedArea2(p);
    if (std::fabs(area2) <= kAreaEps) return {};
    if (area2 < 0) std::reverse(p.begin(), p.end());
    if (isConvex(p)) return fanSplit(p, maxVertices);

    std::vector<std::vector<int>> polys;
    // If ear clipping gets stuck, the hull stands in, which also covers the outline's notches.
    if (!triangulate(p, polys)) return fanSplit(convexHull(p), maxVertices);

    // Merge neighbouring pieces while the result stays convex and small enough.
    bool merged = true;
    // Each merge removes one piece, so the loop ends. The search restarts after a merge because
    // the erase shifts the later indices.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < polys.size() && !merged; ++i)
            for (size_t j = i + 1; j < polys.size() && !merged; ++j) {
                std::vector<int> joined;
                if (!joinAlongSharedEdge(polys[i], polys[j], joined)) continue;
                // A join has both counts minus the two shared points: 5 and 5 make 8, which fits a
                // limit of 8, while 6 and 5 make 9.
                if (static_cast<int>(joined.size()) > maxVertices) continue;
                if (!isConvex(toPoints(p, joined))) continue;
                polys[i] = std::move(joined);
                polys.erase(polys.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    std::vector<std::vector<Vec2>> out;
    for (auto& poly : polys) out.push_back(toPoints(p, poly));
    return out;
}

}  // namespace sd::detail
