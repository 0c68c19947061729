#pragma once
// Flies the joystick sample's ship: the joystick's axes (or WASD / the arrows through its
// keyboard fallback) are the ship's velocity as a fraction of `speed`; the ship turns its nose
// (+y) towards where it is going and stays inside `bounds`.
#include "engine/core/Vec2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"

namespace sd::samples {

class JoystickShip : public Behaviour {
public:
    EntityRef joystick;            // the Entity with the ui::Joystick
    float speed = 5.0f;            // world units per second at full tilt
    float turnSpeed = 540.0f;      // degrees per second
    Vec2 boundsMin{-8.0f, -4.2f};  // world units
    Vec2 boundsMax{8.0f, 4.0f};

    /// The axes read this frame (-1..1 each).
    Vec2 input() const { return input_; }
    /// World units flown since the start.
    float distance() const { return distance_; }

    void update() override;

private:
    Vec2 input_;
    float distance_ = 0.0f;
};

}  // namespace sd::samples
