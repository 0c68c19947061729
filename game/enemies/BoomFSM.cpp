/*
 * Runs the bomber from waiting through the chase to its blast. The first activation enters Search
 * and puts a script on the trigger circle; from then on update ticks the current state, while
 * contact with the circle forces Att from outside that loop. Entering Att calls back into this
 * machine, which shows the effect and, given a push area, runs Explosion. The states and the base
 * work on the same attribute record, so awake must have linked it before they use it.
 */
#include "game/enemies/BoomFSM.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/ChildTriggerScript.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/ship/PlayerManger.h"

using sd::Entity;
using sd::Vec3;

void BoomFSM::awake() {
    createBulletPoint = entity().findChild("子弹发射点");
    takePathParts(attribute);
    // This class's attribute hides the base's member of the same name, so the base needs its own
    // copy of the pointer.
    FSMabstract::attribute = attribute;
}

void BoomFSM::onEnable() {
    // Later activations stop here, so a reused bomber is not sent back to Search.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    TransitionState(StateType::Search);
    if (attribute) attribute->spriteRenderer = entity().getComponent<sd::SpriteRenderer>();
    // The trigger circle: the first circle collider on the bomber or below it.
    if (auto* circle = entity().getComponentInChildren<sd::CircleCollider>(true)) {
        circle->setIsTrigger(true);
        sd::Entity& sense = circle->entity();
        if (!sense.getComponent<ChildTriggerScript>()) {
            // The bomber the circle belongs to is the one on the circle's parent.
            sense.addComponent<ChildTriggerScript>().shipEntered = [&sense] {
                // The bomber is looked up at each contact, and a disabled one ignores the ship.
                sd::Entity* parent = sense.parent();
                BoomFSM* bomber = parent ? parent->getComponent<BoomFSM>() : nullptr;
                if (bomber && bomber->isActiveAndEnabled()) bomber->TransitionState(StateType::Att);
            };
        }
    }
}

void BoomFSM::OnEnter() {
    resetForFlight();
    bindPathGraph(attribute);
}

void BoomFSM::update() {
    // Held runs keep the bomber where it is: nothing may walk into a ship that cannot move.
    if (runHeld()) {
        // Returning before the state's OnUpdate matters: BoomTrack would switch movement on again
        // in the same frame.
        pathMove(attribute, false);
        return;
    }
    if (currentState) currentState->OnUpdate();
}

void BoomFSM::TransitionState(StateType type) {
    switchState(states, currentState, type);
}

void BoomFSM::Att() {
    if (boomXG) {
        Entity& fx = boomXG->instantiate(entity().scene());
        fx.setPosition(entity().position());
        fx.setEulerAngles({0, 0, 0});
    }
    playSound(blastSound);
    sd::Log::write("爆炸：", aroundObjects2 ? aroundObjects2->entity().name() : std::string("无"));
    if (aroundObjects2) Explosion();
}

void BoomFSM::Explosion() {
    Entity& self = entity();
    const Vec3 at = self.position();
    const auto found = sd::PhysicsWorld::of(self.scene())
                           .overlapCircleAll(at.xy(), radius2 + 1.0f, targetLayer2);
    std::vector<Entity*> pushed;
    bool shipHit = false;
    for (sd::Collider* c : found) {
        Entity& body = c->entity();
        // The bomber's own parts stay; a body with several colliders is pushed (and hurt) once.
        if (&body == &self || body.isChildOf(self)) continue;
        if (std::find(pushed.begin(), pushed.end(), &body) != pushed.end()) continue;
        pushed.push_back(&body);
        const Vec3 p = c->entity().position();
        // The added 1 lifts a body level with the bomber: 2 units to its right with bei 0.5, it is
        // moved by (1, 0.5).
        const float kx = (p.x - at.x) * bei;
        const float ky = (1.0f + (p.y - at.y)) * bei;
        const Vec3 to = at.y <= p.y ? Vec3{p.x + kx, p.y + ky, 0} : Vec3{p.x - kx, p.y - ky, 0};
        sd::Tweens::move(body, to, tuning_.pushSeconds);
        if (body.compareTag("Player")) shipHit = true;
    }
    // Hit points are taken after the loop, so several bodies tagged Player still cost one. A blast
    // that pushed only other bodies leaves the bomber in the field.
    if (!shipHit) return;
    if (PlayerManger::instance) PlayerManger::instance->redureHP(1, HurtSource::Bomber);
    leaveWithoutKill();
}
