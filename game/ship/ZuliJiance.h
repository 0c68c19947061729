#pragma once
// The ship's drag sensor (the Entity "阻力检测"): while it overlaps a map star (tag "star")
// the ship accelerates sluggishly (enterStarRange); leaving the star gives it its brisk
// acceleration (exitStarRange). Hidden while the astronaut is out.
#include "engine/scene/Behaviour.h"

class ZuliJiance : public sd::Behaviour {
public:
    void onTriggerEnter(sd::Collider& other) override;
    void onTriggerExit(sd::Collider& other) override;
    void triggerEnter(sd::Entity& other);
    void triggerExit(sd::Entity& other);
};
