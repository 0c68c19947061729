/*
 * Times one dash by adding up unheld frame times and tells FlashFSM when to wind up, dash and
 * return to Track.
 */
#include "game/enemies/FlashAtt.h"

#include "engine/scene/Time.h"
#include "game/enemies/FlashFSM.h"

void FlashAtt::setAtt(FlashFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void FlashAtt::OnEnter() {
    delayTime = message->tuning().windUpTime;
    attTime = message->tuning().attTime;
    nowTime = 0;
    dashing_ = false;
    message->showTrail(true);
    message->windUp();
}

void FlashAtt::OnUpdate() {
    if (FSMabstract::runHeld()) return;
    const float dt = sd::Time::deltaTime();
    nowTime += dt;
    if (nowTime > delayTime && nowTime < attTime) {
        if (!dashing_) {
            dashing_ = true;
            message->beginDash();
        }
        // FlashFSM::update switched path movement back on earlier this frame, so it has to go off
        // again on each dash frame.
        FSMabstract::pathMove(attribute, false);
        message->dashFrame(dt);
    } else if (nowTime > attTime) {
        message->TransitionState(StateType::Track);
    }
}
