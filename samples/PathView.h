#pragma once
// Draws the path a NavFollower is following into a LineRenderer on the same Entity (world
// space), from the follower's position through the waypoints still ahead, and moves an
// optional marker to the destination.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"

namespace sd::samples {

class PathView : public Behaviour {
public:
    EntityRef follower;  // the Entity with the NavFollower
    EntityRef marker;    // shown at the destination while there is one

    void lateUpdate() override;
};

}  // namespace sd::samples
