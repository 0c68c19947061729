#pragma once
// Holds the Entity a NavFollower on the same Entity should reach, and hands its position to
// the follower every frame (after update, before the follower moves). When the target is
// gone or unset, the follower keeps its last destination.
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"

namespace sd {

class NavDestinationSetter : public Component {
public:
    /// The Entity to follow (nullptr to stop updating the destination).
    void setTarget(Entity* target) { target_ = EntityRef(target); }
    Entity* target() const { return target_.get(); }

    void onEnable() final;
    void onDisable() final;

private:
    friend class NavSystem;
    void apply();

    EntityRef target_;
};

}  // namespace sd
