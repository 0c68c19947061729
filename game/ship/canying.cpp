/*
 * Copies the anchor's pose once, then drifts independently until the timer started with it hides
 * the Entity.
 */
#include "game/ship/canying.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

void canying::startThis(sd::Entity& anchor) {
    entity().setPosition(anchor.position());
    entity().setEulerAngles(anchor.eulerAngles());
    invoke(
        "detroy", lifetime, [this] { detroy(); }, sd::InvokeScope::Activation);
}

void canying::startThis(sd::Entity& anchor, float spd) {
    speed = spd;
    startThis(anchor);
}

void canying::update() {
    entity().translate({0, -speed * sd::Time::deltaTime(), 0}, sd::Space::Self);
}

void canying::detroy() {
    // Deactivated rather than destroyed, so the pooled object can fly again.
    entity().setActive(false);
}
