/*
 * Runs the turret: the first enable enters Search, update steps the current state, and Track's
 * entry calls Att, whose endless routine releases one shell from the pool per interval.
 */
#include "game/enemies/RotateBatteryFSM.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/flow/PoolManger.h"
#include "game/ship/BulletManger.h"

void RotateBatteryFSM::awake() {
    createBulletPoint = entity().findChild("子弹发射点");
    takePathParts(attribute);
}

void RotateBatteryFSM::onEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    TransitionState(StateType::Search);
    if (attribute) attribute->spriteRenderer = entity().getComponent<sd::SpriteRenderer>();
    FSMabstract::attribute = attribute;
}

void RotateBatteryFSM::OnEnter() {
    resetForFlight();
    bindPathGraph(attribute);
}

void RotateBatteryFSM::update() {
    // The state steps before the hold is applied: Track switches movement on each frame, so a held
    // run has to switch it off afterwards to win.
    if (currentState) currentState->OnUpdate();
    // Held runs: the turret goes on firing, but stays where it is.
    if (runHeld()) pathMove(attribute, false);
}

void RotateBatteryFSM::TransitionState(StateType type) {
    switchState(states, currentState, type);
}

void RotateBatteryFSM::Att() {
    startRoutine(fireRoutine());
}

sd::Routine RotateBatteryFSM::fireRoutine() {
    for (;;) {
        // Fires before it waits, so with an interval of 0.5 s the shells leave at 0, 0.5 and 1.0
        // s.
        fireOne();
        co_await sd::seconds(tuning_.fireInterval);
    }
}

void RotateBatteryFSM::fireOne() {
    if (!attribute || !attribute->bullet || !createBulletPoint) return;
    sd::Entity* shell = PoolManger::Release(attribute->bullet);
    // Without a shell this shot is skipped, sound included; the routine tries again after the next
    // interval.
    if (!shell) return;
    if (auto* bm = shell->getComponent<BulletManger>())
        bm->startThis(*createBulletPoint, BulletType::emeny_paotai);
    playSound(shotSound);
}
