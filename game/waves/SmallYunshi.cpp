#include "game/waves/SmallYunshi.h"

#include "engine/physics/Collision.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/flow/RunState.h"

void SmallYunshi::update() {
    const float dt = sd::Time::deltaTime();
    entity().rotate(speed * dt);
    entity().translate(initRotateAngle * (dt * runSpeed), sd::Space::World);
}

void SmallYunshi::TouchInnerBoundary() {
    // One replacement per meteorite: further bumps in the same second add nothing, and a
    // meteorite put away meanwhile (the walk ended) places none.
    if (isInvoking("InvokeCreaSmallYunshi")) return;
    invoke(
        "InvokeCreaSmallYunshi", 1.0f, [this] { InvokeCreaSmallYunshi(); },
        sd::InvokeScope::Activation);
}

void SmallYunshi::InvokeCreaSmallYunshi() {
    entity().setActive(false);
    RunState::events().publish(SmallYunshiGone{});  // the run controller places another
}

void SmallYunshi::onCollisionEnter(const sd::Collision& collision) {
    if (collision.entity && collision.entity->name() == kInnerBoundary) TouchInnerBoundary();
}
