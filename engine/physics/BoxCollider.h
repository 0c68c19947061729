#pragma once
// A box collider: a rectangle of `size` (local units, scaled by the Entity's lossy scale)
// centred on the offset and turned with the Entity.
#include "engine/physics/Collider.h"

namespace sd {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(Vec2 size) : Collider(Shape::Box), size_(size) {}
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace sd
