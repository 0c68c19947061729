/*
 * Drives the flash enemy: update steps the current state, and the states call back into the trail,
 * cue and dash helpers here. The dash check runs before that step, so a close ship overrides
 * Search and Track. Blinking, the death routine and the reset for reuse come from the base, which
 * works on the same record.
 */
#include "game/enemies/FlashFSM.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/ship/PlayerManger.h"

namespace {
}  // namespace

// The kind's attribute hides the base's field of the same name. Bullet hits read the base's, so
// both must point to one record.
void FlashFSM::awake() {
    createBulletPoint = entity().findChild("子弹发射点");
    takePathParts(attribute);
    // The base and the kind share the one record of the Entity.
    FSMabstract::attribute = attribute;
}

void FlashFSM::onEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    TransitionState(StateType::Search);
    if (attribute) attribute->spriteRenderer = entity().getComponent<sd::SpriteRenderer>();
}

void FlashFSM::OnEnter() {
    resetForFlight();
    bindPathGraph(attribute);
}

void FlashFSM::update() {
    if (runHeld()) {
        pathMove(attribute, false);
        return;
    }
    pathMove(attribute, true);
    if (stateType != StateType::Att && shipWithinDash()) {
        sd::Log::write("进入预制体1·123");
        // The new state is stepped in this same frame, so the frame's time already counts toward
        // the wind-up.
        TransitionState(StateType::Att);
    }
    if (currentState) currentState->OnUpdate();
}

bool FlashFSM::shipWithinDash() const {
    // Only x and y enter this query, while shipCloserThan also counts z.
    const sd::Collider* c = sd::PhysicsWorld::of(entity().scene())
                                .overlapCircle(entity().position().xy(), tuning_.dashRange,
                                               sd::PhysicsLayers::mask({"Player"}));
    return c && c->entity().compareTag("Player");
}

void FlashFSM::onTriggerEnter(sd::Collider& other) {
    if (!other.entity().compareTag("Player") || isDying()) return;
    sd::Log::write("测试一下测试");
    if (PlayerManger::instance) PlayerManger::instance->redureHP(1, HurtSource::FlashDash);
    // Dead leaves the remaining-enemies counter alone, so lowerLeaveEmeny has to go with it. While
    // the death runs, isDying keeps another contact from costing a second hit point.
    Dead(attribute);
    lowerLeaveEmeny();
}

void FlashFSM::TransitionState(StateType type) {
    stateType = type;
    switchState(states, currentState, type);
}

// ---------------------------------------------------------------- the dash's look and sound

void FlashFSM::showTrail(bool on) {
    if (!tuowei) return;
    auto* sparks = tuowei->getComponent<sd::ParticleEmitter>();
    if (on) {
        tuowei->setActive(true);
        if (sparks) sparks->play();
    } else if (sparks) {
        sparks->stop();
    } else {
        tuowei->setActive(false);
    }
    // Needed when no dash frame ran to hide the cue: with times 0.5 and 0.8, one long frame can
    // take the clock from 0.45 to 0.85, straight to Track.
    if (!on && windUpCue) windUpCue->setActive(false);
}

void FlashFSM::windUp() {
    if (!windUpCue) return;
    sd::Tweens::killAll(*windUpCue);
    windUpCue->setActive(true);
    const float from = tuning_.windUpFrom, to = tuning_.windUpTo;
    windUpCue->setLocalScale({from, from, 1});
    sd::Tweens::scale(*windUpCue, sd::Vec3{to, to, 1}, tuning_.windUpTime)
        .setEase(sd::Ease::InQuad);
    if (auto* ring = windUpCue->getComponent<sd::SpriteRenderer>()) {
        ring->setColor(sd::Color::white().withAlpha(0.25f));
        sd::Tweens::to(
            *windUpCue, [ring] { return ring->color().a; },
            [ring](float a) { ring->setColor(ring->color().withAlpha(a)); }, 1.0f,
            tuning_.windUpTime);
    }
}

void FlashFSM::beginDash() {
    if (windUpCue) {
        sd::Tweens::killAll(*windUpCue);
        windUpCue->setActive(false);
    }
    playSound(dashSound);
}

void FlashFSM::dashFrame(float dt) {
    entity().translate({0, dt * flashSpeed, 0}, sd::Space::Self);
}
