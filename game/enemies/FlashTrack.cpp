/*
 * Keeps path movement on and sets the ship as destination again each frame, so the chase follows a
 * moving ship.
 */
#include "game/enemies/FlashTrack.h"

#include "game/enemies/FlashFSM.h"

void FlashTrack::setTrack(FlashFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void FlashTrack::OnEnter() {
    message->showTrail(false);
}

void FlashTrack::OnUpdate() {
    FSMabstract::pathMove(attribute, true);
    FSMabstract::pathTarget(attribute, FSMabstract::ship());
}
