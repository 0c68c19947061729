/*
 * Turns the run's hurt and destroyed events into a burst and a timed glitch. The subscriptions
 * last from awake to onDestroy, so hit itself turns away events that come while the Entity is
 * inactive.
 */
#include "game/extras/HitFeedback.h"

#include "engine/scene/Entity.h"
#include "game/flow/RunEvents.h"
#include "game/flow/RunState.h"

void HitFeedback::awake() {
    hurtSub_ = RunState::events().subscribe<ShipHurt>(
        RunListener::Hud, [this](const ShipHurt&) { hit(kHurtGlitch); });
    deadSub_ = RunState::events().subscribe<ShipDestroyed>(
        RunListener::Hud, [this](const ShipDestroyed&) { hit(kDestroyedGlitch); });
    if (glitch) glitch->setActive(false);
}

void HitFeedback::onDestroy() {
    hurtSub_.reset();
    deadSub_.reset();
}

void HitFeedback::hit(float seconds) {
    if (!entity().activeInHierarchy()) return;
    if (burst) {
        burst->setActive(false);  // a burst still fading starts over
        burst->setActive(true);
    }
    if (!glitch) return;
    // The earlier routine would end the new glitch early: hurt at 0 s and destroyed at 0.1 s would
    // go dark at 0.25 s, not 1.3 s.
    if (isRoutineRunning(running_)) stopRoutine(running_);
    running_ = startRoutine(glitchFor(seconds));
}

sd::Routine HitFeedback::glitchFor(float seconds) {
    ++glitches;
    glitch->setActive(true);
    co_await sd::seconds(seconds);
    if (glitch) glitch->setActive(false);
}
