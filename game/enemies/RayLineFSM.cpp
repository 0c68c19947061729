#include "game/enemies/RayLineFSM.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EmenyAttribute.h"

void RayLineFSM::awake() {
    createBulletPoint = entity().findChild("子弹发射点");
    takePathParts(attribute);
}

void RayLineFSM::onEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    TransitionState(StateType::Search);
    if (attribute) attribute->spriteRenderer = entity().getComponent<sd::SpriteRenderer>();
    FSMabstract::attribute = attribute;
}

void RayLineFSM::onDisable() {
    // The beam routine ends with the Entity: a beam left out would go on hurting from a
    // laser enemy that comes back from its pool without firing.
    beamOff();
    showAim(false);
}

void RayLineFSM::OnEnter() {
    resetForFlight();
    bindPathGraph(attribute);
}

void RayLineFSM::update() {
    if (attribute && attribute->isBounch) knockBackFrame(true);
    if (currentState) currentState->OnUpdate();
    // Held runs: the beam goes on cycling, but the laser enemy stays where it is.
    if (runHeld()) pathMove(attribute, false);
}

void RayLineFSM::TransitionState(StateType type) {
    switchState(states, currentState, type);
}

void RayLineFSM::Att() {
    isAtt = true;
    startRoutine(beamRoutine());
}

sd::Routine RayLineFSM::beamRoutine() {
    sd::Log::write("发射一条射线");
    showAim(true);
    co_await sd::seconds(tuning_.firstAim);
    for (;;) {
        beamOn();
        co_await sd::seconds(tuning_.beamSeconds);
        beamOff();
        co_await sd::seconds(tuning_.aimSeconds);
    }
}

void RayLineFSM::beamOn() {
    // The routine outlives the death for the second of the explosion; a wreck throws no beam.
    if (isDying()) return;
    pathMove(attribute, false);
    pathTurn(attribute, false);
    if (attribute) attribute->isNotMove = true;
    showAim(false);
    playSound(beamSound);
    if (!shexian) return;
    sd::Tweens::killAll(*shexian);
    sd::Tweens::scaleX(*shexian, tuning_.beamWidth, tuning_.widenSeconds)
        .setEase(sd::Ease::OutExpo);
    sd::Tweens::scaleY(*shexian, tuning_.beamLength, tuning_.reachSeconds)
        .setEase(sd::Ease::OutBack);
}

void RayLineFSM::beamOff() {
    if (attribute) attribute->isNotMove = false;
    if (isActiveAndEnabled() && !isDying() && !runHeld()) pathMove(attribute, true);
    pathTurn(attribute, true);
    if (shexian) {
        sd::Tweens::killAll(*shexian);
        shexian->setLocalScale({1, 0, 0});
    }
    showAim(entity().activeInHierarchy());
}

void RayLineFSM::showAim(bool on) {
    if (!aimLine) return;
    aimLine->setActive(on);
    auto* line = aimLine->getComponent<sd::LineRenderer>();
    if (!on || !line) return;
    // A faint line that brightens as the beam comes.
    sd::Tweens::killAll(*aimLine);
    const sd::Color base = line->startColor();
    line->setStartColor(base.withAlpha(0.15f));
    line->setEndColor(base.withAlpha(0.0f));
    sd::Tweens::to(
        *aimLine, [line] { return line->startColor().a; },
        [line](float a) { line->setStartColor(line->startColor().withAlpha(a)); }, 0.7f,
        tuning_.aimSeconds);
}
