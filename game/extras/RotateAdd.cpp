/*
 * Scales the turn by frame time, so its rate doesn't depend on frame rate.
 */
#include "game/extras/RotateAdd.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

void RotateAdd::update() {
    sd::Vec3 r = entity().localEulerAngles();
    r.z += speed * sd::Time::deltaTime();
    entity().setLocalEulerAngles(r);
}
