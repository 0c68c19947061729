/*
 * Feeds the target Entity's position into the NavFollower beside it, registered with the scene's
 * NavSystem only while enabled.
 */
#include "engine/nav/NavDestinationSetter.h"

#include "engine/nav/NavFollower.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"

namespace sd {

void NavDestinationSetter::apply() {
    Entity* t = target_.get();
    if (!t) return;
    // The follower is looked up on every call, so one added later works.
    if (NavFollower* f = entity().getComponent<NavFollower>())
        f->setDestination(t->position().xy());
}

void NavDestinationSetter::onEnable() {
    NavSystem::of(scene()).addSetter(*this);
}

void NavDestinationSetter::onDisable() {
    if (NavSystem* sys = scene().findSystem<NavSystem>()) sys->removeSetter(*this);
}

}  // namespace sd
