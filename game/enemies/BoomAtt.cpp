/*
 * Entering the attack sets off the bomber's blast through BoomFSM::Att.
 */
#include "game/enemies/BoomAtt.h"

#include "game/enemies/BoomFSM.h"

void BoomAtt::setAtt(BoomFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void BoomAtt::OnEnter() {
    message->Att();
}
