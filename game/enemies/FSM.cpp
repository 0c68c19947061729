/*
 * Drives the standard enemy, which flies by path and fires from a routine of its own. Each
 * activation starts in Search, and update then ticks the current state unless the run is held.
 * Entering the attack state calls Att, which starts StartBullet; from there the shots follow their
 * own intervals, not update. Until GameData's isEndHelp is set, the enemy also drifts towards the
 * ship and Att starts no fire.
 */
#include "game/enemies/FSM.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/flow/RunState.h"
#include "game/flow/PoolManger.h"
#include "game/profile/GameData.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"

using sd::Entity;
using sd::Vec3;

namespace {
// An opaque yellow, the mark of a heightened enemy.
constexpr sd::Color kHeightTint{1.0f, 0.92156863f, 0.015686275f, 1.0f};
}  // namespace

bool FSM::shipInRange() const {
    return attribute && shipCloserThan(attribute->rangeOffset);
}

// ---------------------------------------------------------------- lifecycle

void FSM::awake() {
    createBulletPoint = entity().findChild("子弹发射点");
    takePathParts(attribute);
}

void FSM::onEnable() {
    // This stands before the first-time check, so a reused enemy also begins again in Search.
    TransitionState(StateType::Search);
    if (activatedOnce_) return;
    activatedOnce_ = true;
    isHeight = false;
    if (attribute) attribute->spriteRenderer = entity().getComponent<sd::SpriteRenderer>();
    FSMabstract::attribute = attribute;
    // Taken once, from the HP set before the first activation, so later damage or heightening does
    // not alter it.
    if (attribute) attribute->initHP = attribute->HP;
}

void FSM::OnEnter() {
    resetForFlight();
    isHeight = false;
    bindPathGraph(attribute);
    sd::Log::write("敌人出场：", entity().name());
}

void FSM::update() {
    Entity* target = ship();
    const bool held = runHeld();
    if (!GameData::Instance().isEndHelp && !held && target) {
        Vec3 toShip = target->position() - entity().position();
        const float d = toShip.length();
        // Scales the offset to length 1: (3, 4) has length 5 and gives (0.6, 0.8). On top of the
        // ship the direction is zero, which avoids a division by zero.
        toShip = d < 0.00001f ? Vec3{} : toShip / d;
        entity().translate(toShip * (tuning_.tutorialDrift * sd::Time::fixedDeltaTime()),
                           sd::Space::Self);
    }
    if (held) {
        pathMove(attribute, false);
        return;
    }
    // Switched on every frame to undo the stop made while the run was held.
    pathMove(attribute, true);
    if (attribute && attribute->isBounch) knockBackFrame(false);
    if (currentState) currentState->OnUpdate();
}

// ---------------------------------------------------------------- states and actions

void FSM::TransitionState(StateType type) {
    nowStateType = type;
    switchState(states, currentState, type);
}

void FSM::Att() {
    if (!GameData::Instance().isEndHelp) return;
    // Entering the attack twice would otherwise leave two routines firing side by side.
    stopFire();
    fireRoutine_ = startRoutine(StartBullet());
}

void FSM::stopFire() {
    if (fireRoutine_) stopRoutine(fireRoutine_);
    fireRoutine_ = {};
}

void FSM::heighten() {
    isHeight = true;
    if (attribute) {
        // Sets the hit points rather than adding to them; initHP keeps the ordinary value.
        attribute->HP = tuning_.heightenHP;
        if (attribute->spriteRenderer) attribute->spriteRenderer->setColor(kHeightTint);
    }
    sd::Tweens::scale(entity(), Vec3{1, 1, 1}, tuning_.heightenSeconds);
}

sd::Routine FSM::StartBullet() {
    // The loop has no end of its own; stopFire breaks it off. Each wait follows its shots, so the
    // first come at once, and levelType is read anew every round.
    for (;;) {
        if (attribute && attribute->levelType == 2) {
            for (const Vec3& o : tuning_.volleyOffsets) fireOne(o);
            co_await sd::seconds(tuning_.volleyInterval);
        } else {
            fireOne({});
            co_await sd::seconds(tuning_.singleInterval);
        }
    }
}

void FSM::fireOne(Vec3 offset) {
    if (!attribute || !attribute->bullet || !createBulletPoint) return;
    Entity* b = PoolManger::Release(attribute->bullet);
    // Without a bullet from the pool this shot is dropped, and the routine tries again after its
    // interval.
    if (!b) return;
    if (auto* bm = b->getComponent<BulletManger>())
        bm->startThis(*createBulletPoint, offset, BulletType::emeny);
}
