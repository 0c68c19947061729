#pragma once
// A circle collider: `radius` in local units, centred on the offset; scaled by the larger of
// the Entity's x and y scales (a circle stays a circle).
#include "engine/physics/Collider.h"

namespace sd {

class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(Shape::Circle) {}
    explicit CircleCollider(float radius) : Collider(Shape::Circle), radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};

}  // namespace sd
