#pragma once
// Added by the bomber at its first activation to the Entity of its trigger circle (reached as
// BoomFSM::ChildTriggerScript): the ship entering the circle calls shipEntered, which the
// bomber set to set itself off. The trigger knows nothing of the bomber beyond that call.
#include <functional>

#include "engine/scene/Behaviour.h"

class ChildTriggerScript : public sd::Behaviour {
public:
    void onTriggerEnter(sd::Collider& other) override;

    /// Called on each contact with an Entity tagged "Player".
    std::function<void()> shipEntered;
};
