/*
 * Entering the attack hands the work to FSM::Att, which starts firing.
 */
#include "game/enemies/Att.h"

#include "game/enemies/FSM.h"

Att::Att(FSM& fsm) {
    setAtt(fsm);
}

void Att::setAtt(FSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void Att::OnEnter() {
    message->Att();
}
