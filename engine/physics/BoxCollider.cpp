/*
 * Changes a box's size, marking the shape dirty only on a difference.
 */
#include "engine/physics/BoxCollider.h"

namespace sd {

void BoxCollider::setSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    markShapeDirty();
}

}  // namespace sd
