/*
 * Changes a circle's radius, marking the shape dirty only on a difference.
 */
#include "engine/physics/CircleCollider.h"

namespace sd {

void CircleCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    markShapeDirty();
}

}  // namespace sd
