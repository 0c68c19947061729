#pragma once
// The coin pickup a destroyed enemy may leave (pool Coin): it flies to the ship at once,
// spinning, and gives one experience point (and one run coin) when the ship touches it.
// Units: world units per second, degrees per second.
#include "engine/scene/Behaviour.h"

class DropObject : public sd::Behaviour {
public:
    void start() override;
    void update() override;
    void onTriggerEnter(sd::Collider& other) override;
    /// Contact, by the other Entity.
    void triggerEnter(sd::Entity& other);

    float speed = 15;
    float rotespeed = 0;  // (template)
    sd::Entity* target = nullptr;
};
