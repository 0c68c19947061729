/*
 * Stops movement and fire on entry, then asks the machine each frame whether the ship is in range.
 */
#include "game/enemies/Search.h"

#include "game/enemies/FSM.h"

Search::Search(FSM& fsm) {
    setSearch(fsm);
}

void Search::setSearch(FSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void Search::OnEnter() {
    FSMabstract::pathMove(attribute, false);
    message->stopFire();
}

void Search::OnUpdate() {
    if (message->shipInRange()) message->TransitionState(StateType::Track);
}
