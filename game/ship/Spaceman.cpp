/*
 * Each frame copies the stick into joy_x and joy_y, then moves the Entity by them; without a
 * joystick the update does nothing.
 */
#include "game/ship/Spaceman.h"

#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Joystick.h"

void Spaceman::start() {
    animator = entity().getComponent<sd::Animator>();
}

void Spaceman::update() {
    if (!fixedJoystick) return;
    joy_x = fixedJoystick->horizontal();
    joy_y = fixedJoystick->vertical();
    if (joy_x != 0 && joy_y != 0) {
        // Stick (0.6, 0.8), speed 2.5 and a 0.02 s frame give step 0.05, a move of (0.03, 0.04).
        const float step = sd::Time::deltaTime() * speed;
        entity().setPosition(entity().position() + sd::Vec3{joy_x, joy_y, 0} * step);
        if (animator) animator->setBool("run", true);
    } else if (joy_x == 0 && joy_y == 0) {
        if (animator) animator->setBool("run", false);
    }
}
