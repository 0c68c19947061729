/*
 * Sets movement and destination once, on entry and not per frame, then waits for the range test to
 * lead to Att.
 */
#include "game/enemies/Track.h"

#include "game/enemies/FSM.h"

Track::Track(FSM& fsm) {
    setTrack(fsm);
}

void Track::setTrack(FSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void Track::OnEnter() {
    FSMabstract::pathMove(attribute, true);
    FSMabstract::pathTarget(attribute, FSM::ship());
}

void Track::OnUpdate() {
    if (message->shipInRange()) message->TransitionState(StateType::Att);
}
