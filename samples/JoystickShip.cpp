/*
 * Reads the stick, moves the ship within its bounds and turns its nose towards the motion; without
 * a joystick the input is zero and the ship stays put.
 */
#include "samples/JoystickShip.h"

#include "engine/core/Math.h"
#include "engine/scene/Time.h"
#include "engine/ui/Joystick.h"

namespace sd::samples {

void JoystickShip::update() {
    Entity* j = joystick.get();
    auto* stick = j ? j->getComponent<ui::Joystick>() : nullptr;
    input_ = stick ? stick->direction() : Vec2{};
    Vec2 v = input_;
    // Caps diagonals: (1, 1) has length 1.41 and becomes about (0.71, 0.71), so they are no faster
    // than straight flight. input_ keeps the uncapped axes for the readout.
    if (v.length() > 1.0f) v = v.normalized();
    const float dt = Time::deltaTime();
    Vec3 p = entity().localPosition();
    Vec3 next{math::clamp(p.x + v.x * speed * dt, boundsMin.x, boundsMax.x),
              math::clamp(p.y + v.y * speed * dt, boundsMin.y, boundsMax.y), p.z};
    // Measured after clamping, so pushing against an edge adds no distance.
    distance_ += Vec2::distance({p.x, p.y}, {next.x, next.y});
    entity().setLocalPosition(next);
    // Close to zero the direction means little, so the ship keeps its heading.
    if (v.length() > 0.05f) {
        Vec3 e = entity().localEulerAngles();
        const float target = math::angleOf(v) - 90.0f;  // the nose is +y
        e.z = math::moveTowardsAngle(e.z, target, turnSpeed * dt);
        entity().setLocalEulerAngles(e);
    }
}

}  // namespace sd::samples
