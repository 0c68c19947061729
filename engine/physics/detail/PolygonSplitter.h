#pragma once
// Splits a closed outline (convex or concave, either winding) into convex pieces of at most
// `maxVertices` points each, counter-clockwise, for physics shapes that must be convex.
// Repeated and collinear points are dropped; an outline without area gives no pieces; an
// outline that crosses itself falls back to its convex hull.
#include <vector>

#include "engine/core/Vec2.h"

namespace sd::detail {

std::vector<std::vector<Vec2>> splitIntoConvexPieces(const std::vector<Vec2>& outline,
                                                     int maxVertices);

/// Twice the signed area (positive when counter-clockwise).
float signedArea2(const std::vector<Vec2>& poly);

bool isConvex(const std::vector<Vec2>& ccwPoly);

}  // namespace sd::detail
