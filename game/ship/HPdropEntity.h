#pragma once
// The hit-point drop a destroyed meteorite may leave (pool HPdropObject): it rests where it
// was released until the ship first touches it, then flies in and heals the ship by `heal` (1)
// `healDelay` (0.5 s) after that touch; its values are ship.json's "pickups". Units: seconds,
// world units per second, degrees per second.
#include "engine/scene/Behaviour.h"

class HPdropEntity : public sd::Behaviour {
public:
    void start() override;
    /// Each hand-out from the pool rests until touched again.
    void onEnable() override { zz = false; }
    void update() override;
    /// Deactivates and heals the ship by `heal`.
    void dd();
    void onTriggerEnter(sd::Collider& other) override;
    /// Contact, by the other Entity.
    void triggerEnter(sd::Entity& other);

    float speed = 15;
    float rotespeed = 0;  // (template)
    float healDelay = 0;  // from the touch to the heal (template)
    float heal = 0;       // hit points (template)
    sd::Entity* target = nullptr;
    bool zz = false;  // caught: flies in
};
