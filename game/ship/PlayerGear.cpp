/*
 * Rotates its current xy offset from the target by spped times the frame time, keeping its own z;
 * 90 degrees per second over 0.02 s is 1.8 degrees.
 */
#include "game/ship/PlayerGear.h"

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

void PlayerGear::update() {
    if (!target) return;
    const float deg = spped * sd::Time::deltaTime();
    const sd::Vec3 centre = target->position();
    const sd::Vec3 pos = entity().position();
    const sd::Vec2 around = sd::math::rotate((pos - centre).xy(), deg);
    entity().setPosition({centre.x + around.x, centre.y + around.y, pos.z});
    entity().rotate(deg);
}
