#pragma once
// A polygon collider: a closed outline of points in local units (relative to the offset,
// scaled by the Entity's lossy scale), convex or not, 3 points or more. The physics engine
// only knows convex pieces of at most 8 points, so the outline is split into such pieces
// (once per change of the points). Degenerate outlines (no area) give no shape.
#include <vector>

#include "engine/physics/Collider.h"

namespace sd {

class PolygonCollider : public Collider {
public:
    /// A regular pentagon of radius 0.5, as a starting point for designers.
    PolygonCollider();
    explicit PolygonCollider(std::vector<Vec2> points);
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    /// The convex pieces the world builds (local units, before scale and offset).
    const std::vector<std::vector<Vec2>>& convexPieces() const;

private:
    std::vector<Vec2> points_;
    mutable std::vector<std::vector<Vec2>> pieces_;
    mutable bool piecesDirty_ = true;
};

}  // namespace sd
