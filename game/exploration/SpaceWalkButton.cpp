/*
 * Offers the space walk while canWalk holds and publishes the request from the button or the key.
 * The view is matched to that condition every frame, so no event has to show or hide it.
 */
#include "game/exploration/SpaceWalkButton.h"

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "game/exploration/SigalPoint.h"
#include "game/flow/RunState.h"
#include "game/ship/PlayerManger.h"

void SpaceWalkButton::start() {
    if (button) button->onClick().addListener([this] { startWalk(); });
    if (view) view->setActive(canWalk());
}

bool SpaceWalkButton::canWalk() {
    const RunState* gm = RunState::current();
    PlayerManger* pm = PlayerManger::instance;
    SigalPoint* signal = SigalPoint::current();
    if (!gm || !pm || !signal) return false;
    return gm->nowGameSance == GameSance::SkySpace && !gm->isStopGame && !gm->isDead &&
           gm->isSaoMiaoFinish && pm->bringSignal && signal->entity().activeInHierarchy();
}

bool SpaceWalkButton::startWalk() {
    // A click arrives through the listener, outside update's own check, so the condition is tested
    // again here.
    if (!canWalk()) return false;
    if (view) view->setActive(false);
    RunState::events().publish(SpaceWalkRequested{});
    return true;
}

void SpaceWalkButton::update() {
    const bool can = canWalk();
    if (view && view->activeSelf() != can) view->setActive(can);
    if (can && sd::Input::getKeyDown(sd::Key::E)) startWalk();
}
