/*
 * Stores the outline and caches its convex pieces: setPoints only marks the cache stale, and the
 * next convexPieces call splits the outline again.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/core/Math.h"
#include "engine/physics/detail/PolygonSplitter.h"

namespace sd {

PolygonCollider::PolygonCollider() : Collider(Shape::Polygon) {
    // Corners at 90, 162, 234, 306 and 378 degrees.
    for (int i = 0; i < 5; ++i) points_.push_back(math::direction(90.0f + 72.0f * i) * 0.5f);
}

PolygonCollider::PolygonCollider(std::vector<Vec2> points)
    : Collider(Shape::Polygon), points_(std::move(points)) {}

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    piecesDirty_ = true;
    markShapeDirty();
}

const std::vector<std::vector<Vec2>>& PolygonCollider::convexPieces() const {
    if (piecesDirty_) {
        pieces_ = detail::splitIntoConvexPieces(points_, 8);
        piecesDirty_ = false;
    }
    return pieces_;
}

}  // namespace sd
